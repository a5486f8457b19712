// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The licence, as --version of both programs states it after the version.

namespace zx {

inline constexpr const char* kLicenceNotice =
    "Copyright (C) the Zeichnix developers.\n"
    "License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

}  // namespace zx
