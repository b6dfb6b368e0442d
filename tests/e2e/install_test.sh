# The install rules: `cmake --install` into a prefix, and into a staging root through DESTDIR,
# puts the program, the manual page, the users' README, the copyright file, the bash completion
# and the example outlines that git tracks in their places and nothing else, also from a source
# tree whose examples/ holds other files; the installed program prints its version and runs a
# batch job of an installed example, with the same bytes as the program in the build tree.
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
source "$(dirname "$0")/lib.sh" "$1"

build=$(dirname "$MORVEL")
[ -f "$build/cmake_install.cmake" ] || fail "$build is not the CMake build directory of $MORVEL"
git -C "$SOURCE" rev-parse --is-inside-work-tree >/dev/null 2>&1 \
  || fail "$SOURCE is no git checkout: the tracked examples are not known"
mapfile -t examples < <(git -C "$SOURCE" ls-files -- examples/)
[ ${#examples[@]} -gt 0 ] || fail "git tracks no file in examples/"

# check_tree PREFIX: the installed files under PREFIX, their modes, and their bytes.
check_tree() {
  local prefix=$1 file
  {
    echo bin/morvel
    echo share/man/man1/morvel.1
    echo share/doc/morvel/README
    echo share/doc/morvel/copyright
    echo share/bash-completion/completions/morvel
    for file in "${examples[@]}"; do echo "share/doc/morvel/$file"; done
  } | sort >.e2e/wanted
  (cd "$prefix" && find . -mindepth 1 ! -type d -printf '%P\n' | sort) >.e2e/found
  diff .e2e/wanted .e2e/found >&2 || fail "files installed under $prefix (- wanted, + found)"
  cmp -s "$MORVEL" "$prefix/bin/morvel" || fail "bin/morvel is not the program that was built"
  local mode want
  while read -r file; do
    mode=$(stat -c %a "$prefix/$file")
    want=644
    [ "$file" != bin/morvel ] || want=755
    [ "$mode" = "$want" ] || fail "$file has mode $mode, not $want"
  done <.e2e/found
  cmp -s "$SOURCE/doc/morvel.1" "$prefix/share/man/man1/morvel.1" || fail "the manual page differs"
  cmp -s "$SOURCE/doc/README.user" "$prefix/share/doc/morvel/README" \
    || fail "the README is not doc/README.user"
  cmp -s "$SOURCE/packaging/copyright" "$prefix/share/doc/morvel/copyright" \
    || fail "the copyright file differs"
  cmp -s "$SOURCE/completion/morvel.bash" "$prefix/share/bash-completion/completions/morvel" \
    || fail "the bash completion differs"
  for file in "${examples[@]}"; do
    cmp -s "$SOURCE/$file" "$prefix/share/doc/morvel/$file" || fail "$file differs"
  done
}

cmake --install "$build" --prefix "$tmp/prefix" >.e2e/install.log 2>&1 \
  || fail "cmake --install failed: $(cat .e2e/install.log)"
check_tree "$tmp/prefix"
pass "cmake --install --prefix installs the program, its manual page, docs and examples"

# The installed program, next to the one in the build tree: the same version text and the same
# bytes for a job of an installed example, printed from a directory of its own.
"$tmp/prefix/bin/morvel" --version >.e2e/installed-version || fail "the installed --version failed"
"$MORVEL" --version >.e2e/built-version
cmp -s .e2e/built-version .e2e/installed-version || fail "--version: $(cat .e2e/installed-version)"
mkdir job
cd job
cp "$tmp/prefix/share/doc/morvel/examples/PLAN.TLO" .
answers=(plan plan.txt "" "" "" "" S "" "" "")
expect_status 0 "$(batch "${answers[@]}")" "the build tree's batch job"
mv plan.txt built.txt
built_program=$MORVEL
MORVEL=$tmp/prefix/bin/morvel
expect_status 0 "$(batch "${answers[@]}")" "the installed program's batch job"
MORVEL=$built_program
[ ! -s "$tmp/.e2e/batch.err" ] || fail "the installed program wrote to standard error"
grep -qF "         1.1 Agree the floor plan with the landlord" plan.txt \
  || fail "plan.txt: $(cat plan.txt)"
same_bytes built.txt plan.txt "the installed program's print of PLAN.TLO"
cd "$tmp"
pass "the installed program prints an installed example"

# DESTDIR puts the whole tree under the staging root and nothing at the prefix itself.
prefix=/opt/morvel-install-test-$$
DESTDIR=$tmp/stage cmake --install "$build" --prefix "$prefix" >.e2e/install.log 2>&1 \
  || fail "cmake --install with DESTDIR failed: $(cat .e2e/install.log)"
check_tree "$tmp/stage$prefix"
[ ! -e "$prefix" ] || fail "DESTDIR was ignored: $prefix exists"
[ "$(cd "$tmp/stage" && find . -mindepth 1 -maxdepth 1)" = "./opt" ] \
  || fail "DESTDIR holds more than the prefix: $(cd "$tmp/stage" && find . -maxdepth 2)"
pass "DESTDIR stages the same tree under its root"

# A source tree whose examples/ holds more than the tracked outlines (the prints of a job run
# there, an outline of one's own, a folder): a copy of this one, configured afresh, with the
# program that was built in place of building it again. Only the tracked examples are installed.
mkdir stray-source
tar -C "$SOURCE" --exclude='./build*' --exclude=./.git --exclude=./.cache -cf - . | tar -C stray-source -xf - \
  || fail "cannot copy the source tree"
touch stray-source/examples/agendaA.txt stray-source/examples/MINE.TLO
mkdir stray-source/examples/old
touch stray-source/examples/old/PLAN.TLO
cmake -S stray-source -B stray-build -DMORVEL_TESTS=OFF -DMORVEL_FUZZ=OFF >.e2e/configure.log 2>&1 \
  || fail "configuring the copy failed: $(cat .e2e/configure.log)"
cp "$MORVEL" stray-build/morvel
cmake --install stray-build --prefix "$tmp/stray-prefix" >.e2e/install.log 2>&1 \
  || fail "cmake --install of the copy failed: $(cat .e2e/install.log)"
check_tree "$tmp/stray-prefix"
pass "stray files in examples/ are not installed"
