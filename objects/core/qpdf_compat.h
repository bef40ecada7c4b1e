// Included before any libqpdf header. clang 14 cannot compile qpdf 11's JSON class as C++20: a
// class nested in it declares a defaulted virtual destructor, and clang instantiates the
// constexpr destructor of its std::vector<JSON> there, while JSON is still incomplete. Nothing of
// ours uses JSON, so under that compiler its header is left out (the includes it brings are
// kept) and the class is only declared. GCC and later clang read the header as it is.
#pragma once
#if defined(__clang__) && __clang_major__ < 15 && __cplusplus >= 202002L && !defined(JSON_HH)
#include <qpdf/DLL.h>
#include <qpdf/PointerHolder.hh>
#include <qpdf/Types.h>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#define JSON_HH
class JSON;
#endif
