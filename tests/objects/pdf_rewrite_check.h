// Whether a printed file's rewrite kept every object it did not mean to change, each file read
// whole by the library: the tests of hostile files and the fuzz harness of the text layer judge
// a rewrite by it. The rewrite gives anew only character maps, content streams and descendant
// fonts; every other object of the input must read the same in the output, and a file that read
// without a warning must still do so.
#pragma once
#include "objects/core/qpdf_compat.h"  // before the library's headers

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace pdfcheck {

// How the library reads each object of the file: a stream as its dictionary and its raw data,
// anything else as written; none for an object it cannot read. Each stream's data is decoded
// too, so that the file's warnings are all drawn.
inline std::map<QPDFObjGen, std::optional<std::string>> ReadAll(QPDF& pdf) {
  std::map<QPDFObjGen, std::optional<std::string>> objects;
  for (QPDFObjectHandle object : pdf.getAllObjects()) {
    std::optional<std::string>& read = objects[object.getObjGen()];
    try {
      if (!object.isStream()) {
        read = object.unparse();
        continue;
      }
      std::shared_ptr<Buffer> data = object.getRawStreamData();
      read = object.getDict().unparse() + " stream " + std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
      object.getStreamData(qpdf_dl_generalized);
    } catch (const std::exception&) {
    }
  }
  return objects;
}

// The objects a rewrite may give anew: each font's map and descendants, and the contents of any
// dictionary that has contents (a page, or whatever the file calls one).
inline std::set<QPDFObjGen> MayChange(QPDF& pdf) {
  std::set<QPDFObjGen> objects;
  auto add = [&](QPDFObjectHandle value) {
    if (value.isIndirect()) objects.insert(value.getObjGen());
    if (value.isArray())
      for (QPDFObjectHandle item : value.aitems())
        if (item.isIndirect()) objects.insert(item.getObjGen());
  };
  for (QPDFObjectHandle object : pdf.getAllObjects()) {
    try {
      QPDFObjectHandle dict = object.isStream() ? object.getDict() : object;
      if (!dict.isDictionary()) continue;
      for (const char* key : {"/ToUnicode", "/DescendantFonts", "/Contents"}) add(dict.getKey(key));
    } catch (const std::exception&) {
    }
  }
  return objects;
}

// "" where the output keeps the input's objects, else what it does not keep. An input the
// library cannot open has nothing to compare.
inline std::string Differences(std::string_view input, std::string_view output) {
  QPDF in, out;
  for (QPDF* pdf : {&in, &out}) {
    pdf->setSuppressWarnings(true);
    pdf->setAttemptRecovery(false);
  }
  try {
    in.processMemoryFile("input", input.data(), input.size());
  } catch (const std::exception&) {
    return "";
  }
  try {
    out.processMemoryFile("output", output.data(), output.size());
  } catch (const std::exception& e) {
    return std::string("the output does not read: ") + e.what();
  }
  const auto was = ReadAll(in), now = ReadAll(out);
  const std::set<QPDFObjGen> mayChange = MayChange(in);
  std::string differences;
  for (const auto& [og, read] : was) {
    if (!read) continue;  // an object the input itself does not read
    auto it = now.find(og);
    if (it == now.end() || !it->second) {
      differences += og.unparse(' ') + " does not read; ";
    } else if (mayChange.count(og)) {
      if (in.getObjectByObjGen(og).getTypeCode() != out.getObjectByObjGen(og).getTypeCode())
        differences += og.unparse(' ') + " is of another type; ";
    } else if (*it->second != *read) {
      differences += og.unparse(' ') + " reads otherwise; ";
    }
  }
  if (!in.anyWarnings() && out.anyWarnings()) differences += "the output draws warnings the input did not";
  return differences;
}

}  // namespace pdfcheck
