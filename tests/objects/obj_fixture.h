// Fixture of the drawing-object tests: the class-wide state starts as at program start (scale 1,
// origin 0, no fixed bands) and is put back afterwards, since every object shares it.
#pragma once
#include <gtest/gtest.h>

#include "objects/core/obj.h"
#include "platform/base/prompt.h"

class ObjTest : public ::testing::Test {
 protected:
  void SetUp() override { CMyObj::ResetClassState(); }
  void TearDown() override { CMyObj::ResetClassState(); }
  // A new object of the kind with its points in sheet units.
  static std::unique_ptr<CMyObj> Make(int kind, int subKind, int type, int x1, int y1, int x2, int y2) {
    auto o = std::make_unique<CMyObj>();
    o->Init(kind, subKind, type);
    o->SetPoints(x1, y1, x2, y2);
    return o;
  }
  plat::ScriptedPrompt prompt;
};
