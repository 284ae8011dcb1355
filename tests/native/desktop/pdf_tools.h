// Reads back a PDF the way a viewer does, through poppler's command-line tools.
#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

namespace ohmbrook::desktop {

inline std::string runCommand(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  std::array<char, 4096> buffer{};
  std::size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  ::pclose(pipe);
  return out;
}

// The PDF in a file of its own for the tools; removed with the object.
class PdfFile {
 public:
  explicit PdfFile(const std::string& bytes, const std::string& tag) {
    path_ = std::filesystem::temp_directory_path() / ("ohmbrook-report-" + std::to_string(::getpid()) + "-" + tag + ".pdf");
    std::ofstream(path_, std::ios::binary) << bytes;
  }
  ~PdfFile() { std::filesystem::remove(path_); }
  PdfFile(const PdfFile&) = delete;
  PdfFile& operator=(const PdfFile&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string text(int page = 0) const {
    std::string range = page ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
    return runCommand("pdftotext -enc UTF-8" + range + " '" + path_.string() + "' -");
  }
  // pdfinfo's value for `key` ("Pages", "Title", "Author").
  std::string info(const std::string& key) const {
    std::string all = runCommand("pdfinfo -enc UTF-8 '" + path_.string() + "'");
    std::smatch m;
    if (std::regex_search(all, m, std::regex("(^|\n)" + key + ":\\s*([^\n]*)"))) return m[2];
    return {};
  }
  std::string fonts() const { return runCommand("pdffonts '" + path_.string() + "'"); }

  // Words of one page with their boxes, in millimetres from the top left corner.
  struct Word {
    std::string text;
    double xMin, yMin, xMax, yMax;
  };
  std::vector<Word> words(int page) const {
    std::string html = runCommand("pdftotext -bbox -enc UTF-8 -f " + std::to_string(page) + " -l " +
                                  std::to_string(page) + " '" + path_.string() + "' -");
    std::vector<Word> out;
    std::regex word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    constexpr double mm = 25.4 / 72;
    for (std::sregex_iterator it(html.begin(), html.end(), word), end; it != end; ++it) {
      out.push_back({(*it)[5], std::stod((*it)[1]) * mm, std::stod((*it)[2]) * mm, std::stod((*it)[3]) * mm,
                     std::stod((*it)[4]) * mm});
    }
    return out;
  }

  // Renders one page to PNG at `dpi` and returns the file's path.
  std::filesystem::path render(int page, int dpi, const std::filesystem::path& stem) const {
    runCommand("pdftoppm -png -singlefile -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
               std::to_string(page) + " '" + path_.string() + "' '" + stem.string() + "'");
    return stem.string() + ".png";
  }

 private:
  std::filesystem::path path_;
};

}  // namespace ohmbrook::desktop
