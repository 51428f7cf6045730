# SPDX-License-Identifier: MIT
# Doxygen's input filter: every whole-line // comment of a header becomes a
# /// one, the licence line aside.
/SPDX-License-Identifier/!s|^\([[:space:]]*\)//\([^/]\)|\1///\2|
