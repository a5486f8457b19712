#pragma once
// The two aligned keyword lists that translation rests on: a word found at a
// position in one list is replaced by the characters at the same position in
// the other.

#include <string_view>

namespace zx {

inline constexpr std::string_view kEnglishKeywords =
    "+ +++ --- new ep pu pd pw pc bc fl rs cc rt eng deu uc lc rp pr va vr wt gt gtx gty di ci "
    "sa sax say go gox goy tl tr fw bw br bl sr srx sry";
inline constexpr std::string_view kGermanKeywords =
    "+ +++ --- neu lb wa we wb wf hf fl ds bt vz eng deu gb kb wh pr va vu wt fa fax fay ri kr "
    "sa sax say fu fux fuy dl dr vw rw br bl su sux suy";

static_assert(kEnglishKeywords.size() == 140 && kGermanKeywords.size() == 140);

}  // namespace zx
