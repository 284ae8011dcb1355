// lab_record FILE: runs the ten built-in lab scenarios and writes the recordings module to FILE.
#include <cstdio>
#include <fstream>
#include <iostream>

#include "base/context.h"
#include "lab/recordings_library.h"

// Writes to FILE.tmp and renames it at the end, so a failed recording or write leaves an earlier
// FILE as it was. Exits with 2 for wrong usage and 1 for a failure.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: lab_record FILE\n";
    return 2;
  }
  auto recorded = ohmbrook::lab::recordBuiltIns(ohmbrook::base::Context::background());
  if (!recorded) {
    std::cerr << "lab_record: " << recorded.error().text << "\n";
    return 1;
  }
  std::string temporary = std::string(argv[1]) + ".tmp";
  {
    // The inner scope closes the stream before the rename.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << ohmbrook::lab::recordingsModule(*recorded);
    // A write error may show only when the buffer is flushed.
    if (!out.flush()) {
      std::cerr << "lab_record: cannot write " << temporary << "\n";
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), argv[1]) != 0) {
    std::cerr << "lab_record: cannot replace " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
