# SPDX-License-Identifier: MIT
# Doxygen's input filter: every whole-line // comment of a header becomes a
# /// one, the licence line and the section rulers ("// --- Name ---") aside,
# which would otherwise open the brief of the member below them.
/SPDX-License-Identifier/b
/^[[:space:]]*\/\/[[:space:]]*[-=]\{3,\}/b
s|^\([[:space:]]*\)//\([^/]\)|\1///\2|
