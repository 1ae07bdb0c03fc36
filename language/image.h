// The token image of an imported model text: the symbols of the statements MPS import
// writes (rows, bounds, @GIN and @BIN), as the scanner would read them from the text, kept
// beside the text so that the next compile can take them without scanning it again. The
// image holds only while the text is still the one it was made with.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "language/lang.h"
#include "language/vocab.h"
#include "session/modeltext.h"

// A token word: the symbol (vocab.h) in the low 8 bits and, for a name, its number among
// the image's names (1-based) above them; a number's word is followed by its value in two.
// A title statement leads the image as one word: T_TITLE and, as a name, the title's text
// as the compile would take it from the text.
constexpr int32_t IMGTOKBITS = 8;
constexpr int32_t IMGMAXNAMES = (1 << (31 - IMGTOKBITS)) - 1;

// The image as it is written, statement by statement, beside the text.
struct ImageOut {
  std::vector<int32_t> words;
  std::string names;             // the names one after another
  std::vector<int32_t> starts{0};  // name k: names[starts[k-1] .. starts[k])
  double big = 0.0;              // the largest number
  bool ok = true;                // false once a statement cannot be imaged

  // Adds a name; its number.
  int32_t addname(std::string_view s);
  void tok(int32_t t) { words.push_back(t); }
  void name(int32_t id) { words.push_back(id > 0 && id <= IMGMAXNAMES ? id << IMGTOKBITS | T_NAME : (ok = false, T_NAME)); }
  void number(double a);
};

// Stores the image in the work store beside the text just installed; without room, or when
// a statement could not be imaged, there is none.
void putimage_(Work& W, MasterRecord& L, const ImageOut& img);
// The text of image name id (any length); false when there is none.
bool imagetext_(const Work& W, const MasterRecord& L, int32_t id, std::string& text);
// Name id of the image into name (blank padded to NAMELEN, upper-cased as the scanner reads
// it); its length, 0 when the scanner would not read it as one name.
int32_t imagename_(const Work& W, const MasterRecord& L, int32_t id, char* name);
