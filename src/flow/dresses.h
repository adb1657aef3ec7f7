#pragma once
// The outfit records of the customer: a dress and its texture variations.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render.h"

namespace gp {

struct Dressvariation {
  std::shared_ptr<Texture> texture;

  void Fields(FieldVisitor& v) { Field(v, "texture", texture); }
};

struct Dresses {
  std::string Dress;  // the dress's name, for authors
  std::vector<Dressvariation> dressvariations;

  void Fields(FieldVisitor& v) {
    Field(v, "Dress", Dress);
    Field(v, "dressvariations", dressvariations);
  }
};

}  // namespace gp
