# The keys the README lists, in the order a user might press them at the file question, each
# with what a terminal sends for it and the entry it must leave. Sourced by the key tests of
# each terminal, after lib.sh.
#   tmux keys | bytes (printf format, as xterm sends them) | the entry after it | tone (y/n)
# A step of tmux keys that begins with "-l " types the rest literally. Every entry is typed from
# the cursor, so a key that moves the cursor shows where it went through the next typed key.
KEY_STEPS=(
  "-l ABCDEF|ABCDEF|ABCDEF|n"
  "Left Left Left|\eOD\eOD\eOD|ABCDEF|n"
  "-l x|x|ABCxEF|n"
  "C-End|\e[1;5F|ABCx|n"
  "Home|\e[1~|ABCx|y"
  "C-Home|\e[1;5H|ABCx|y"
  "C-Left|\e[1;5D|ABCx|y"
  "C-Right|\e[1;5C|ABCx|y"
  "Left Left BSpace|\eOD\eOD\x7f|ACx|n"
  "DC|\e[3~|Ax|n"
  "IC|\e[2~|Ax|n"
  "-l yz|yz|Ayzx|n"
  "End|\e[4~|Ayzx|n"
  "-l e|e|Ayzxe|n"
  "Up|\eOA|Ayzxe|y"
  "Down|\eOB|Ayzxe|y"
  "PPage|\e[5~|Ayzxe|y"
  "NPage|\e[6~|Ayzxe|y"
  "F1|\eOP|Ayzxe|y"
  "F5|\e[15~|Ayzxe|y"
  "F12|\e[24~|Ayzxe|y"
  "M-x|\ex|Ayzxe|y"
  "M-Enter|\e\r|Ayzxe|y"
  "M-Left|\e[1;3D|Ayzxe|y"
  "KP+ KP- KP* KP/ KP.|\eOk\eOm\eOj\eOo\eOn|Ayzxe+-*/.|n"
  "KP7 KP0|\eOw\eOp|Ayzxe+-*/.70|n"
  "Tab|\t|Ayzxe+-*/.70|n"
  "-l t|t|Ayzxe+-*/.70  t|n"
  "S-Left|\e[1;2D|Ayzxe+-*/.70  t|n"
  "-l u|u|Ayzxe+-*/.70  u|n"
  "BTab|\e[Z|Ayzxe+-*/.70  u|y"
  "Escape|\e||n"
)

# The same keys in the forms of rxvt and of the Linux console (sent as bytes only), then a
# paste that holds a byte that is not UTF-8, and such a byte right before an Esc.
KEY_STEPS_RXVT_LINUX=(
  "|ABCDEF|ABCDEF|n"
  "|\e[D\e[D\e[D|ABCDEF|n"
  "|x|ABCxEF|n"
  "|\e[8^|ABCx|n"
  "|\e[7~|ABCx|y"
  "|\e[7^|ABCx|y"
  "|\eOd|ABCx|y"
  "|\eOc|ABCx|y"
  "|\e[d\e[d\x7f|ACx|n"
  "|\e[3~|Ax|n"
  "|\e[2~yz|Ayzx|n"
  "|\e[8~e|Ayzxe|n"
  "|\e[[A|Ayzxe|y"
  "|\e[11~|Ayzxe|y"
  "|\e\e[D|Ayzxe|y"
  "|\e[G|Ayzxe|y"
  "|\e[4~f|Ayzxef|n"
  "|a\xffbc|Ayzxefabc|y"
  "|\xff\e||y"
)
