#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <cstring>

#include "core/file.h"
#include "core/line.h"
#include "platform/ui/qstring_text.h"
#include "obj_fixture.h"
#include "obj_test_util.h"
#include "objects/core/obj_list.h"
#include "objects/core/obj_temp.h"
#include "objects/core/path_data.h"
#include "test_child.h"

using namespace objtest;

namespace {

class ObjFileTest : public ObjTest {
 protected:
  void SetUp() override {
    ObjTest::SetUp();
    dir = MakeTempDir();
  }
  // The bytes CMyObjList::Save writes, and its result.
  Bytes Saved(CMyObjList& list, int* result = nullptr) {
    CMyFile f;
    EXPECT_EQ(f.Open(dir + u"part.bin", 1), 0);
    int r = list.Save(f);
    f.Close();
    if (result) *result = r;
    return ReadFile(dir + u"part.bin");
  }
  // Loads the bytes into a new collection; Load's result.
  int Loaded(const Bytes& bytes, CMyObjList& into) {
    WriteFile(dir + u"in.bin", bytes);
    CMyFile f;
    EXPECT_EQ(f.Open(dir + u"in.bin", 0), 0);
    return into.Load(f);
  }
  // CMyObj::Load on one block.
  int LoadBlock(const Bytes& bytes) {
    WriteFile(dir + u"block.bin", bytes);
    CMyFile f;
    EXPECT_EQ(f.Open(dir + u"block.bin", 0), 0);
    CMyObj o;
    return o.Load(f);
  }
  std::u16string dir;
};

// A saved text box block's parts: FileHeader + record 1 (584 bytes), then the rest.
Bytes TextBoxBlock() {
  Bytes b;
  PutWide(b, u"OJ", 4);
  Put32(b, 1);
  Bytes rec(564, 0);
  Set32(rec, 0, 56);
  Set32(rec, 20, 0);
  Set32(rec, 28, 50);
  Set32(rec, 32, 50);
  Set32(rec, 40, 30);
  rec[300] = 1;
  return Join({b, Record(1, rec)});
}
Bytes End() {
  Bytes d;
  PutWide(d, u"OBJ_END", 8);
  return Record(0, d);
}
Bytes Wide(std::u16string_view s) {
  Bytes d;
  PutWide(d, s, s.size() + 1);
  return d;
}
Bytes RawHeader(uint16_t tag, int32_t length) {
  Bytes b;
  Put16(b, tag);
  Put16(b, 0);
  Put32(b, uint32_t(length));
  return b;
}

TEST_F(ObjFileTest, TextLabelPartHasTheExactBytes) {
  CMyObjList list;
  int i = list.Add(56, 5000, 0, 0);
  list.GetAt(i)->SetPoints(10, 20, 110, 50);
  int result = 0;
  Bytes b = Saved(list, &result);
  ASSERT_EQ(b.size(), 794u);
  EXPECT_EQ(result, 794);
  // Section header record.
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(Get32(b, 4), 160u);
  const uint32_t head[] = {91, 1, 100, 0, 0, 4, 5, 6};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(Get32(b, 8 + 4 * k), head[k]) << k;
  EXPECT_EQ(Get32(b, 8 + 32), 0x7C4000u);       // slot 0 pen colour
  EXPECT_EQ(Get32(b, 8 + 72 + 16), 3u);         // slot 4 pen width code
  EXPECT_EQ(Get32(b, 8 + 112 + 8), 0x7C4000u);  // slot 2 back colour
  // The "OJ" block.
  size_t o = 168;
  EXPECT_EQ(Bytes(b.begin() + o, b.begin() + o + 8), (Bytes{'O', 0, 'J', 0, 0, 0, 0, 0}));
  EXPECT_EQ(Get32(b, o + 8), 1u);
  EXPECT_EQ(b[o + 12], 1);
  EXPECT_EQ(Get32(b, o + 16), 564u);
  size_t r = o + 20;
  EXPECT_EQ(Get32(b, r + 0), 56u);
  EXPECT_EQ(Get32(b, r + 8), 5000u);
  EXPECT_EQ(Get32(b, r + 20), 10u);
  EXPECT_EQ(Get32(b, r + 32), 50u);
  EXPECT_EQ(Get32(b, r + 40), 30u);
  EXPECT_EQ(Get32(b, r + 92), 0xFFFFFFu);
  EXPECT_EQ(Get32(b, r + 132), 9u);
  EXPECT_EQ(Get32(b, r + 136), 0xFFF0E1u);
  EXPECT_EQ(Get32(b, r + 144), 0x7C4000u);  // the pen colour stands at 144
  EXPECT_EQ(Get32(b, r + 160), 0x7D7D7Du);
  EXPECT_EQ(Get32(b, r + 168), 12u);
  EXPECT_EQ(Get32(b, r + 184), 0xFFFFFFFFu);
  EXPECT_EQ(Get32(b, r + 196), 12u);
  EXPECT_EQ(Get32(b, r + 288), 5u);
  EXPECT_EQ(Get32(b, r + 296), 1u);
  EXPECT_EQ(b[r + 300], 1);
  EXPECT_EQ(Get32(b, r + 304), 1u);
  EXPECT_EQ(Bytes(b.begin() + r + 308, b.begin() + r + 564), Bytes(256, 0));
  size_t t = r + 564;
  EXPECT_EQ(b[t], 10);
  EXPECT_EQ(Get32(b, t + 4), 10u);
  EXPECT_EQ(Bytes(b.begin() + t + 8, b.begin() + t + 18), Wide(u"テキスト"));
  size_t e = t + 18;
  EXPECT_EQ(b[e], 0);
  EXPECT_EQ(Get32(b, e + 4), 16u);
  EXPECT_EQ(Bytes(b.begin() + e + 8, b.end()), Wide(u"OBJ_END"));
}

TEST_F(ObjFileTest, EveryKindRoundTripsWithPicturesAndFigures) {
  CMyPathData set;
  ASSERT_EQ(set.Load(plat::ProgramFolder() + u"../bin/data/default.mkp"), 0);
  QImage picture(5, 4, QImage::Format_RGB32);
  picture.fill(qRgb(1, 2, 3));
  std::u16string jpeg = objtemp::MakePictureFileName();
  ASSERT_TRUE(picture.save(plat::ToQString(jpeg), "JPG"));
  Bytes jpegBytes = ReadFile(jpeg);

  CMyObjList list;
  struct Kind {
    int kind, subKind, type;
  } kinds[] = {{1, 0, 10}, {53, 0, 0}, {54, 0, 0}, {55, 0, 0}, {56, 1, 0}, {56, 5000, 0}, {57, 21, 0}, {58, 0, 0}};
  for (const Kind& k : kinds) {
    int i = list.Add(k.kind, k.subKind, k.type, 0);
    CMyObj* o = list.GetAt(i);
    o->SetPoints(10 + i, 20, 90 + i, 70);
    o->SetPenColor(0x010203 + i);
    o->SetBend(33, 44, 2);
    if (k.kind == 54) {
      ASSERT_GT(o->SetFigure(set.GetElementList(), set.GetShapeStart(3)), 0);
    }
    if (k.kind == 55) {
      o->SetText(jpeg);
      o->SetOwnsPictureFile(true);
    }
    if (k.kind == 58) o->SetButtonValue(7);
  }
  int hidden = list.Add(56, 0, 0, 0);
  list.GetAt(hidden)->SetPoints(0, 0, 30, 30);
  list.GetAt(hidden)->Hide();
  int written = 0;
  Bytes bytes = Saved(list, &written);
  ASSERT_GT(written, 0);
  EXPECT_EQ(Get32(bytes, 8 + 4), 8u);  // the hidden object is not written
  EXPECT_EQ(Get32(bytes, 8 + 16), 1u);

  CMyObjList back;
  ASSERT_EQ(Loaded(bytes, back), 0);
  EXPECT_EQ(back.GetLoadedBytes(), int64_t(bytes.size()));
  ASSERT_EQ(back.GetCount(), 8);
  for (int i = 0; i < 8; ++i) {
    const ObjAttributes& want = list.GetAt(i)->GetAttributes();
    ObjAttributes got = back.GetAt(i)->GetAttributes();
    got.textIndex = want.textIndex;
    EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << i;
    EXPECT_TRUE(back.GetAt(i)->IsLive());
    if (want.kind != 55) {
      EXPECT_EQ(back.GetAt(i)->GetText(), list.GetAt(i)->GetText()) << i;
    }
  }
  CMyObj* image = back.GetAt(3);
  EXPECT_NE(image->GetText(), jpeg);
  EXPECT_TRUE(objtemp::InPictureFolder(image->GetText()));
  EXPECT_EQ(ReadFile(image->GetText()), jpegBytes);
  EXPECT_TRUE(image->OwnsPictureFile());
  CMyObj* fig = back.GetAt(2);
  ASSERT_GE(fig->GetFigureIndex(), 0);
  EXPECT_NE(fig->GetFigureIndex(), list.GetAt(2)->GetFigureIndex());
  CMyLine* figures = CMyObj::FigureList();
  PathShape a, b;
  std::memcpy(&a, figures->GetData(list.GetAt(2)->GetFigureIndex()), 96);
  std::memcpy(&b, figures->GetData(fig->GetFigureIndex()), 96);
  EXPECT_EQ(std::memcmp(&a, &b, 96), 0);
  for (int k = 1; k <= a.elementCount; ++k)
    EXPECT_EQ(std::memcmp(figures->GetData(list.GetAt(2)->GetFigureIndex() + k), figures->GetData(fig->GetFigureIndex() + k), 60), 0);
  EXPECT_EQ(back.GetButtonCount(), 1);

  // A second read makes a second picture file; deleting the collection's pictures removes both
  // copies made by reading, never the file that was added.
  CMyObjList again;
  ASSERT_EQ(Loaded(bytes, again), 0);
  EXPECT_NE(again.GetAt(3)->GetText(), image->GetText());
  back.DeleteImageFiles();
  again.DeleteImageFiles();
  EXPECT_FALSE(plat::FileExists(image->GetText()));
  EXPECT_FALSE(plat::FileExists(again.GetAt(3)->GetText()));
  EXPECT_TRUE(plat::FileExists(jpeg));
  plat::DeleteFile(jpeg);
}

TEST_F(ObjFileTest, ReservedByteKeepsOnlyItsLowByte) {
  CMyObjList list;
  int i = list.Add(56, 0, 0, 0);
  ObjAttributes block = list.GetAt(i)->GetAttributes();
  block.x2 = block.y2 = 40;
  block.reserved76 = 0xAB;
  block.pad77[0] = 0x12;
  block.pad77[2] = 0x34;
  list.GetAt(i)->CopyFrom(block);
  CMyObjList back;
  ASSERT_EQ(Loaded(Saved(list), back), 0);
  EXPECT_EQ(back.GetAt(0)->GetAttributes().reserved76, 0xAB);
  EXPECT_EQ(back.GetAt(0)->GetAttributes().pad77[0], 0);
  EXPECT_EQ(back.GetAt(0)->GetAttributes().pad77[2], 0);
}

TEST_F(ObjFileTest, ForeignPicturePathsAreNeitherCopiedNorDeleted) {
  // A book may name any file as a picture path; the program never copies it into a book nor
  // deletes it.
  WriteFile(dir + u"mine.jpg", Bytes(100, 7));
  Bytes part = Join({RawHeader(1, 160), Bytes(4, 0)});
  Bytes header(160, 0);
  Set32(header, 4, 1);
  part = Join({Record(1, header), TextBoxBlock(), Record(10, Wide(dir + u"mine.jpg")), End()});
  Set32(part, 168 + 20, 55);  // the kind: an image
  CMyObjList list;
  ASSERT_EQ(Loaded(part, list), 0);
  CMyObj* o = list.GetAt(0);
  EXPECT_EQ(o->GetText(), dir + u"mine.jpg");
  EXPECT_FALSE(o->OwnsPictureFile());
  Bytes saved = Saved(list);
  EXPECT_LT(saved.size(), 168u + 584 + 200);  // path only, no picture record
  list.DeleteImageFiles();
  EXPECT_TRUE(plat::FileExists(dir + u"mine.jpg"));
}

TEST_F(ObjFileTest, SectionHeaderRefusals) {
  Bytes header(160, 0);
  Set32(header, 4, 5001);
  Bytes tooMany = Record(1, header);
  Set32(header, 4, 1);
  Bytes block = TextBoxBlock();
  Bytes cut(block.begin(), block.begin() + 100);
  struct Case {
    const char* name;
    Bytes bytes;
    int code;
  } cases[] = {
      {"empty", {}, -1000},
      {"tag 2", Record(2, Bytes(160, 0)), -1001},
      {"length 100", Record(1, Bytes(100, 0)), -1002},
      {"short data", Join({RawHeader(1, 160), Bytes(50, 0)}), -1003},
      {"5001 objects", tooMany, -1004},
      {"missing block", Record(1, header), -1010},
      {"broken block", Join({Record(1, header), cut}), -1010},
  };
  for (const Case& c : cases) {
    CMyObjList list;
    EXPECT_EQ(Loaded(c.bytes, list), c.code) << c.name;
  }
  // 5000 is the largest count read.
  Set32(header, 4, 5000);
  Bytes many = Record(1, header);
  block = Join({block, End()});
  for (int i = 0; i < 5000; ++i) many.insert(many.end(), block.begin(), block.end());
  CMyObjList list;
  EXPECT_EQ(Loaded(many, list), 0);
  EXPECT_EQ(list.CountLive(), 5000);
}

TEST_F(ObjFileTest, BlockRefusals) {
  Bytes ok = TextBoxBlock();
  Bytes badMagic = ok;
  badMagic[0] = 'X';
  Bytes fig(96, 0);
  Set32(fig, 76, 4);
  Bytes fig0(96, 0);
  Bytes elem(60, 0);
  auto figEnd = [](int32_t kind, int32_t count) {
    Bytes d;
    Put32(d, uint32_t(kind));
    Put32(d, uint32_t(count));
    Put32(d, 0);
    Put32(d, 0);
    return Record(14, d);
  };
  Bytes fourElems = Join({Record(13, elem), Record(13, elem), Record(13, elem), Record(13, elem)});
  Bytes threeElems = Join({Record(13, elem), Record(13, elem), Record(13, elem)});
  Bytes bigText = Join({RawHeader(10, 1000002), Bytes(1000002, 0)});
  struct Case {
    const char* name;
    Bytes bytes;
    int code;
  } cases[] = {
      {"magic", Join({badMagic, End()}), -1},
      {"short record header", Bytes(ok.begin(), ok.begin() + 16), -3},
      {"record tag", Join({Bytes(ok.begin(), ok.begin() + 12), Record(2, Bytes(564, 0)), End()}), -4},
      {"record length", Join({Bytes(ok.begin(), ok.begin() + 12), Record(1, Bytes(500, 0)), End()}), -5},
      {"short record", Bytes(ok.begin(), ok.begin() + 300), -10},
      {"no end", ok, -100},
      {"text too long", Join({ok, bigText}), -101},
      {"negative length", Join({ok, RawHeader(10, -2)}), -102},
      {"data cut", Join({ok, RawHeader(10, 40), Bytes(10, 0)}), -103},
      {"two texts", Join({ok, Record(10, Wide(u"a")), Record(10, Wide(u"b")), End()}), -201},
      {"odd text", Join({ok, Record(10, Bytes{'a', 0, 0}), End()}), -202},
      {"unterminated text", Join({ok, Record(10, Bytes{'a', 0, 'b', 0}), End()}), -202},
      {"two pictures", Join({ok, Record(11, Bytes(3, 1)), Record(11, Bytes(3, 1)), End()}), -301},
      {"picture cut", Join({ok, RawHeader(11, 10), Bytes(5, 1)}), -302},
      {"picture too big", Join({ok, RawHeader(11, 4000001), Bytes(10, 1)}), -304},
      {"figure header size", Join({ok, Record(12, Bytes(90, 0)), End()}), -401},
      {"figure count", Join({ok, Record(12, fig0), End()}), -402},
      {"element alone", Join({ok, Record(13, elem), End()}), -411},
      {"element size", Join({ok, Record(12, fig), Record(13, Bytes(50, 0)), End()}), -412},
      {"figure end alone", Join({ok, figEnd(54, 0), End()}), -421},
      {"figure end size", Join({ok, Record(12, fig), fourElems, Record(14, Bytes(12, 0)), End()}), -422},
      {"end counts 3 after 4", Join({ok, Record(12, fig), fourElems, figEnd(54, 3), End()}), -423},
      {"header counts 4, 3 read", Join({ok, Record(12, fig), threeElems, figEnd(54, 3), End()}), -424},
      {"tag 15", Join({ok, Record(15, Bytes(4, 0)), End()}), -999},
  };
  for (const Case& c : cases) EXPECT_EQ(LoadBlock(c.bytes), c.code) << c.name;
  EXPECT_EQ(LoadBlock(Join({ok, Record(12, fig), fourElems, figEnd(54, 4), End()})), 0);
  // The largest text record is read.
  Bytes largest(1000000, 0);
  for (size_t k = 0; k + 2 < largest.size(); k += 2) largest[k] = 'x';
  EXPECT_EQ(LoadBlock(Join({ok, Record(10, largest), End()})), 0);
}

TEST_F(ObjFileTest, PictureSizeLimitOnBothSides) {
  std::u16string path = objtemp::MakePictureFileName();
  WriteFile(path, Bytes(4000000, 9));
  CMyObjList list;
  int i = list.Add(55, 0, 0, 0);
  list.GetAt(i)->SetPoints(0, 0, 30, 30);
  list.GetAt(i)->SetText(path);
  list.GetAt(i)->SetOwnsPictureFile(true);
  int result = 0;
  Bytes bytes = Saved(list, &result);
  ASSERT_GT(result, 4000000);
  CMyObjList back;
  ASSERT_EQ(Loaded(bytes, back), 0);
  EXPECT_EQ(plat::FileSize(back.GetAt(0)->GetText()), 4000000);
  back.DeleteImageFiles();
  // The bytes an object owns are taken when it takes the copy; a copy that is too large is
  // refused, and one gone before its bytes were taken refuses the save rather than vanish.
  WriteFile(path, Bytes(4000001, 9));
  list.GetAt(i)->SetOwnsPictureFile(true);
  Saved(list, &result);
  EXPECT_EQ(result, -6);
  plat::DeleteFile(path);
  list.GetAt(i)->SetOwnsPictureFile(true);
  Saved(list, &result);
  EXPECT_EQ(result, CMyObj::kPictureUnreadable);
}

// A part of one object of the kind, whose block carries the records given after its record 1.
Bytes OnePart(int kind, const Bytes& records) {
  Bytes header(160, 0);
  Set32(header, 4, 1);
  Bytes part = Join({Record(1, header), TextBoxBlock(), records, End()});
  Set32(part, 168 + 20, uint32_t(kind));
  return part;
}

// A picture record makes a copy only for an image object, and an object owns a file only when
// the program made it in its own picture folder, whatever order the records come in: a text
// naming another file never becomes a path that closing the book deletes or a save copies.
TEST_F(ObjFileTest, PictureRecordsGiveCopiesOnlyToImagesAndNeverAdoptAForeignPath) {
  WriteFile(dir + u"victim.txt", Bytes{'S', 'E', 'C', 'R', 'E', 'T'});
  const Bytes picture = Record(11, Bytes{'P', 'I', 'C', 'T'});
  const Bytes victim = Record(10, Wide(dir + u"victim.txt"));
  const Bytes label = Record(10, Wide(u"見出し"));
  struct Case {
    const char* name;
    int kind;
    Bytes records;
    bool copy;           // a private copy holds the picture
    std::u16string text;  // else the text the object keeps
  } cases[] = {
      {"image, picture then text", 55, Join({picture, victim}), true, {}},
      {"image, text then picture", 55, Join({victim, picture}), true, {}},
      {"box, text then picture", 56, Join({label, picture}), false, u"見出し"},
      {"box, picture then text", 56, Join({picture, label}), false, u"見出し"},
      {"line with a picture", 53, picture, false, u""},
      {"button with a picture", 58, Join({picture, label}), false, u"見出し"},
  };
  const size_t filesBefore = plat::ListFolder(objtemp::PictureFolder()).size();
  for (const Case& c : cases) {
    CMyObjList list;
    ASSERT_EQ(Loaded(OnePart(c.kind, c.records), list), 0) << c.name;
    CMyObj* o = list.GetAt(0);
    EXPECT_EQ(o->OwnsPictureFile(), c.copy) << c.name;
    EXPECT_EQ(plat::ListFolder(objtemp::PictureFolder()).size(), filesBefore + (c.copy ? 1 : 0)) << c.name;
    if (c.copy) {
      EXPECT_TRUE(objtemp::InPictureFolder(o->GetText())) << c.name;
      EXPECT_EQ(ReadFile(o->GetText()), (Bytes{'P', 'I', 'C', 'T'})) << c.name;
    } else {
      EXPECT_EQ(o->GetText(), c.text) << c.name;
    }
    Bytes saved = Saved(list);
    EXPECT_EQ(std::search(saved.begin(), saved.end(), std::begin("SECRET"), std::end("SECRET") - 1), saved.end())
        << c.name;
    list.DeleteImageFiles();
    EXPECT_TRUE(plat::FileExists(dir + u"victim.txt")) << c.name;
    EXPECT_EQ(plat::ListFolder(objtemp::PictureFolder()).size(), filesBefore) << c.name;
  }
  // A copy whose path was replaced by another text is no longer the object's.
  CMyObjList list;
  ASSERT_EQ(Loaded(OnePart(55, picture), list), 0);
  const std::u16string copy = list.GetAt(0)->GetText();
  list.GetAt(0)->SetText(dir + u"victim.txt");
  EXPECT_FALSE(list.GetAt(0)->OwnsPictureFile());
  list.DeleteImageFiles();
  EXPECT_TRUE(plat::FileExists(dir + u"victim.txt"));
  plat::DeleteFile(copy);
}

// A picture read from a book is kept whole while the book is open: a cleaner of the temporary
// folder that takes its copy loses nothing at the next save, and the copy is written again for
// drawing.
TEST_F(ObjFileTest, PicturesOutliveTheirCopies) {
  CMyObjList list;
  ASSERT_EQ(Loaded(OnePart(55, Record(11, Bytes{'P', 'I', 'C', 'T'})), list), 0);
  CMyObj* o = list.GetAt(0);
  const std::u16string copy = o->GetText();
  ASSERT_TRUE(plat::DeleteFile(copy));
  int result = 0;
  Bytes saved = Saved(list, &result);
  ASSERT_GT(result, 0);
  CMyObjList back;
  ASSERT_EQ(Loaded(saved, back), 0);
  EXPECT_EQ(ReadFile(back.GetAt(0)->GetText()), (Bytes{'P', 'I', 'C', 'T'}));
  EXPECT_TRUE(o->RestorePictureCopy());
  EXPECT_EQ(ReadFile(copy), (Bytes{'P', 'I', 'C', 'T'}));
  // A pasted copy shares the bytes and has a file of its own.
  int pasted = list.PasteCopy(o, 5, 5, 1);
  ASSERT_GE(pasted, 0);
  CMyObj* twin = list.GetAt(pasted);
  EXPECT_TRUE(twin->OwnsPictureFile());
  EXPECT_NE(twin->GetText(), copy);
  EXPECT_EQ(ReadFile(twin->GetText()), (Bytes{'P', 'I', 'C', 'T'}));
  list.DeleteImageFiles();
  back.DeleteImageFiles();
}

TEST_F(ObjFileTest, ImageCountsAgreeBetweenSavingAndReading) {
  // 100 images, some without a path: the most a sheet can hold, and what it saves opens again.
  CMyObjList list;
  for (int k = 0; k < 100; ++k) {
    int i = list.Add(55, 0, 0, 0);
    ASSERT_GE(i, 0);
    list.GetAt(i)->SetPoints(0, 0, 30, 30);
    if (k % 2) list.GetAt(i)->SetText(u"/nowhere/p.jpg");
  }
  EXPECT_EQ(list.Add(55, 0, 0, 0), -2);
  CMyObjList back;
  Bytes bytes = Saved(list);
  EXPECT_EQ(Loaded(bytes, back), 0);
  // A crafted part with a 101st image is refused.
  Bytes more = bytes;
  Set32(more, 8 + 4, 101);
  Bytes block = Join({TextBoxBlock(), End()});
  Set32(block, 20, 55);
  more.insert(more.end(), block.begin(), block.end());
  CMyObjList refused;
  EXPECT_EQ(Loaded(more, refused), -1010);
}

// At start the picture folders of copies of the program that no longer run are removed; those of
// running ones, other folders and links are left alone.
TEST_F(ObjFileTest, PictureFoldersOfEndedProcessesAreRemoved) {
  const pid_t ended = testchild::EndedProcessId();
  ASSERT_GT(ended, 0);
  const std::string base = plat::ToUtf8(dir);
  const std::string dead = "kaved-pictures-" + std::to_string(ended) + "-aB3dEf";
  const std::string alive = "kaved-pictures-" + std::to_string(::getpid()) + "-xY9zZz";
  for (const std::string& name : {dead, alive, std::string("kaved-pictures-x"), std::string("other")}) {
    ASSERT_EQ(::mkdir((base + name).c_str(), 0700), 0);
    WriteFile(plat::FromUtf8(base + name + "/kav1.jpg"), Bytes(10, 1));
  }
  // A link under a dead process's name leads elsewhere: nothing behind it is touched.
  const std::string link = "kaved-pictures-" + std::to_string(ended) + "-link00";
  ASSERT_EQ(::symlink((base + "other").c_str(), (base + link).c_str()), 0);
  EXPECT_EQ(objtemp::RemoveAbandonedFolders(dir), 1);
  EXPECT_FALSE(plat::FolderExists(plat::FromUtf8(base + dead)));
  for (const std::string& kept : {alive, std::string("kaved-pictures-x"), std::string("other")})
    EXPECT_TRUE(plat::FileExists(plat::FromUtf8(base + kept + "/kav1.jpg"))) << kept;
  // The folder this process draws its copies in carries its process id.
  const std::string own = plat::ToUtf8(objtemp::PictureFolder());
  EXPECT_NE(own.find("kaved-pictures-" + std::to_string(::getpid()) + "-"), std::string::npos);
}

}  // namespace
