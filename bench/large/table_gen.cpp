/*
 * Builds deterministic CSV rows whose contents come only from the row's index, and writes them as
 * UTF-8 and, through a CP932 conversion of the same text, as Shift-JIS. Row hashes the index and
 * picks each cell from that hash. Field appends each cell with its separator and quoting.
 * WriteTable produces one row at a time and writes it to each open file.
 */
#include "bench/large/table_gen.h"

#include <cstdio>
#include <string>

#include "platform/base/text.h"

namespace bench_table {
namespace {

const char* const kFamily[] = {"山田", "佐藤", "鈴木", "高橋", "田中", "渡辺", "伊藤", "中村", "小林", "加藤"};
const char* const kGiven[] = {"太郎", "花子", "一郎", "美咲", "健太", "さくら", "翔", "結衣"};
const char* const kCity[] = {"東京都千代田区", "大阪府大阪市北区", "愛知県名古屋市中区", "福岡県福岡市博多区",
                             "北海道札幌市中央区", "京都府京都市左京区"};
const char* const kItem[] = {"ボールペン（黒）", "コピー用紙Ａ４", "ホッチキス", "クリアファイル", "付箋紙",
                             "電卓", "はさみ", "のり"};

// A CSV field: quoted when it holds a comma, a quote or a line break; quotes doubled.
void Field(std::string& line, const std::string& text) {
  if (!line.empty() && line.back() != '\n') line += ',';
  if (text.find_first_of(",\"\r\n") == std::string::npos) {
    line += text;
    return;
  }
  line += '"';
  for (char c : text) {
    if (c == '"') line += '"';
    line += c;
  }
  line += '"';
}

std::string Row(int row, int rows) {
  // The product wraps modulo 2^32, and pick(k) reads 16 bits starting at bit 3k. For row 1, h is
  // 0x9E3779B1, so pick(1) is 0xEF36 (61238), and 61238 % 10 picks kFamily[8].
  unsigned h = unsigned(row) * 2654435761u;
  const auto pick = [&](int k) { return (h >> (k * 3)) & 0xFFFF; };
  std::string line;
  const std::string n = std::to_string(row + 1);
  Field(line, n);
  Field(line, std::string(kFamily[pick(1) % 10]) + kGiven[pick(2) % 8]);
  Field(line, "ﾔﾏﾀﾞ ﾀﾛｳ");
  Field(line, kCity[pick(3) % 6] + std::to_string(pick(4) % 9 + 1) + "-" + std::to_string(pick(5) % 30 + 1));
  Field(line, "03-" + std::to_string(1000 + pick(6) % 9000) + "-" + std::to_string(1000 + pick(7) % 9000));
  Field(line, "No." + n);
  Field(line, "2024/" + std::to_string(pick(1) % 12 + 1) + "/" + std::to_string(pick(2) % 28 + 1));
  Field(line, kItem[pick(3) % 8]);
  Field(line, std::to_string(pick(4) % 500 + 1));
  Field(line, std::to_string(100 + pick(5) % 9900) + ".50");
  // A note with a comma and a quoted word, and on some rows a line break.
  std::string note = "備考: \"至急\", 確認済み";
  // Rows 0, 7, 14 and so on get the break, so the first row already has a quoted multi-line cell.
  if (row % 7 == 0) note += "\n二行目の備考";
  Field(line, note);
  std::string code = "A";
  code += std::to_string(pick(6) % 1000);
  code += '-';
  code += std::to_string(pick(7) % 100);
  Field(line, code);
  Field(line, row % 3 == 0 ? "はい" : "いいえ");
  Field(line, "");
  Field(line, "部署" + std::to_string(pick(1) % 40));
  // Near the end a few rows hold the find word.
  Field(line, row >= rows - 20 && row % 4 == 0 ? std::string(kFindWord) + n : "通常在庫");
  Field(line, std::to_string(pick(2) * 13 % 100000));
  Field(line, "ｶﾌﾞｼｷ");
  std::string quarter = "Q";
  quarter += std::to_string(pick(3) % 4 + 1);
  Field(line, quarter);
  Field(line, "OK");
  line += "\r\n";
  return line;
}

}  // namespace

bool WriteTable(int rows, const std::string& utf8Path, const std::string& sjisPath) {
  // Binary mode keeps the "\r\n" row endings byte for byte. An empty path leaves its file null,
  // and that output is skipped.
  FILE* u = utf8Path.empty() ? nullptr : std::fopen(utf8Path.c_str(), "wb");
  FILE* s = sjisPath.empty() ? nullptr : std::fopen(sjisPath.c_str(), "wb");
  // Fails at once only when a non-empty path could not be opened; the loop then writes nothing.
  bool ok = (u || utf8Path.empty()) && (s || sjisPath.empty());
  std::string bytes;
  for (int row = 0; ok && row < rows; ++row) {
    const std::string line = Row(row, rows);
    if (u && std::fwrite(line.data(), 1, line.size(), u) != line.size()) ok = false;
    if (s) {
      if (!plat::ToCp932(plat::FromUtf8(line), bytes)) ok = false;
      if (std::fwrite(bytes.data(), 1, bytes.size(), s) != bytes.size()) ok = false;
    }
  }
  // Both files are closed even after a failed row, and a failed close also makes the result false.
  if (u && std::fclose(u) != 0) ok = false;
  if (s && std::fclose(s) != 0) ok = false;
  return ok;
}

}  // namespace bench_table
