// A PDF file laid out as Qt's writer lays it out, for the tests of the printed file's rewrite:
// objects numbered from 1 in the order added, a stream's length an object of its own after it,
// each object ending where the next begins, and a classic cross-reference table.
#pragma once
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace pdffixture {

class PdfFile {
 public:
  int Add(std::string body) {
    m_objects.push_back(std::move(body));
    return static_cast<int>(m_objects.size());
  }
  int Reserve() { return Add(""); }
  void Set(int object, std::string body) { m_objects[static_cast<size_t>(object - 1)] = std::move(body); }
  int AddStream(const std::string& dict, const std::string& data) {
    const int stream = Reserve();
    const int length = Add(std::to_string(data.size()));
    Set(stream, "<<\n" + dict + "/Length " + std::to_string(length) + " 0 R\n>>\nstream\n" + data + "\nendstream");
    return stream;
  }
  // The object runs on past its keyword into a comment: it does not end where the next begins.
  void RunOn(int object) { m_runOn.insert(object); }
  std::string Write(int root, const std::string& trailerExtra = "") const {
    std::string pdf = "%PDF-1.4\n%\xE2\xE3\n";
    std::string table = "xref\n0 " + std::to_string(m_objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t i = 0; i < m_objects.size(); ++i) {
      char entry[32];
      std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", pdf.size());
      table += entry;
      const bool runsOn = m_runOn.count(static_cast<int>(i + 1)) > 0;
      pdf += std::to_string(i + 1) + " 0 obj\n" + m_objects[i] + (runsOn ? "\nendobj % runs on\n" : "\nendobj\n");
    }
    const size_t at = pdf.size();
    return pdf + table + "trailer\n<<\n/Size " + std::to_string(m_objects.size() + 1) + " \n/Root " +
           std::to_string(root) + " 0 R\n" + trailerExtra + ">>\nstartxref\n" + std::to_string(at) + " \n%%EOF\n";
  }

 private:
  std::vector<std::string> m_objects;
  std::set<int> m_runOn;
};

}  // namespace pdffixture
