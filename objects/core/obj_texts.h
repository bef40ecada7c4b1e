// Messages and limits of the object layer (bitmaps, symbol sets, drawing objects and their part of
// the book file), kept in one place so that a texts' audit is one file.
#pragma once
#include <cstdint>
#include <string>

namespace objmsg {
// Bitmap reader and clipboard (caption "エラー").
inline constexpr const char16_t* kBmpOtherFormat = u"異なる形式のファイルオープンしました。";
inline constexpr const char16_t* kBmpNotBitmap = u"ビットマップ形式のファイルではありません。";
inline constexpr const char16_t* kBmpNoMemory = u"メモリ不足です。領域の確保に失敗しました。";
inline constexpr const char16_t* kBmpBadFile = u"不正なファイルです。";
inline constexpr const char16_t* kBmpReadFailed = u"ファイルの読み込みに失敗しました。";
inline constexpr const char16_t* kClipNoMemory = u"メッセージ不足です。領域の確保に失敗しました。";
// Symbol chooser.
inline constexpr const char16_t* kChooseOne = u"選択してください。";
// Objects part of the book file.
inline constexpr const char16_t* kBadObjectCount = u"P)書き込むオブジェクトの数がおかしい";
// A book whose picture copies could not be written while it was read (a full disk).
inline constexpr const char16_t* kPicturesNotWritten = u"画像ファイルを書き込めませんでした。";
// A save refused because a picture the book holds can no longer be read.
inline constexpr const char16_t* kPictureUnreadable = u"画像ファイルを読み込めないため保存できません。";
// "不正なファイルです。(obj:%d)" with the reader's code.
inline std::u16string BadObjectsPart(int code) {
  std::string digits = std::to_string(code);
  return u"不正なファイルです。(obj:" + std::u16string(digits.begin(), digits.end()) + u")";
}
// Collection refusals reported by the editing controller.
inline constexpr const char16_t* kTooManyImages = u"イメージ設定の最大数に達したため追加出来ません。";
inline constexpr const char16_t* kTooManyObjects = u"オブジェクト設定の最大数に達したため追加出来ません。";
inline constexpr const char16_t* kPasteFailed = u"貼り付けに失敗しました。";
}  // namespace objmsg

namespace objlimits {
inline constexpr int32_t kDibHeaderBytes = 40;
inline constexpr int32_t kBmpFileHeaderBytes = 14;
inline constexpr int32_t kMaxLiveObjects = 5000;
inline constexpr int32_t kMaxImages = 100;
inline constexpr int32_t kMaxTextRecord = 1000000;
inline constexpr int32_t kMaxPictureBytes = 4000000;
inline constexpr int32_t kMaxFigureElements = 100;
inline constexpr int32_t kShapeBytes = 96;
inline constexpr int32_t kElementBytes = 60;
inline constexpr int32_t kObjRecordBytes = 564;
inline constexpr int32_t kSectionHeaderBytes = 160;
// Symbol-set files: the title block, the shape and element records, the chooser's limits.
inline constexpr int32_t kMkpTitleBlock = 216;
inline constexpr int32_t kMkpTitleOffset = 88;
inline constexpr int32_t kMkpShapeRecord = 232;
inline constexpr int32_t kMkpShapeNameOffset = 104;
inline constexpr int32_t kMkpNameUnits = 64;
inline constexpr int32_t kMkpTitleChars = 60;
inline constexpr int32_t kMkpFileNameChars = 30;
}  // namespace objlimits
