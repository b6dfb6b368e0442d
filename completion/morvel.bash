# Bash completion for morvel: its options, the values they take, and outline files.
# Installed as share/bash-completion/completions/morvel, where bash-completion loads it the
# first time `morvel` is completed; it uses that package's helpers.

# _morvel_matches WORD...: adds to COMPREPLY each WORD that begins with $cur but for the case of
# ASCII letters, the way morvel matches names and devices. Once $cur holds a colon, bash replaces
# only what follows it, so the part before must match as typed.
_morvel_matches() {
  local LC_ALL=C word
  local typed=${cur,,}
  for word; do
    if [[ $cur == *:* ]]; then
      [[ $word == "$cur"* ]] || continue
    else
      [[ ${word,,} == "$typed"* ]] || continue
    fi
    COMPREPLY+=("$word")
  done
}

# _morvel_files FILTER: the regular files of the current directory that begin with $cur (ASCII
# case aside) and that FILTER (a function given the name) accepts, and its directories that
# begin with $cur as typed, each with a "/" to go on with (a name with "/" is a path). No
# hidden file is offered, which no name of the dialog reaches. Once $cur holds a "/" it is a
# path, taken as it stands (letter case and all): the files under it that FILTER accepts and
# its directories.
_morvel_files() {
  local filter=$1 name names files=()
  if [[ $cur == */* ]]; then
    mapfile -t names < <(compgen -f -- "$cur")
    for name in "${names[@]}"; do
      if [[ -d $name ]]; then
        COMPREPLY+=("$name/")
      elif [[ -f $name ]] && "$filter" "$name"; then
        COMPREPLY+=("$name")
      fi
    done
  else
    mapfile -t names < <(compgen -f -- "")
    for name in "${names[@]}"; do
      if [[ $name != .* && -f $name ]] && "$filter" "$name"; then files+=("$name"); fi
    done
    _morvel_matches "${files[@]}"
    mapfile -t names < <(compgen -d -- "$cur")
    for name in "${names[@]}"; do
      [[ $name == .* ]] || COMPREPLY+=("$name/")
    done
  fi
  # A directory is completed on into its files.
  local word
  for word in "${COMPREPLY[@]}"; do
    if [[ $word == */ ]]; then
      compopt -o nospace
      break
    fi
  done
}

_morvel_any() { return 0; }

# An outline: a name ending in .TLO in any case of its letters, as morvel matches names, or in
# the extension of a format morvel reads by it (Markdown, Org, OPML).
_morvel_outline() {
  local LC_ALL=C
  local lower=${1,,}
  [[ $lower == *.tlo || $lower == *.md || $lower == *.markdown || $lower == *.org ||
    $lower == *.opml ]]
}

_morvel() {
  local cur prev words cword split
  # The device names end in a colon: keep it part of the word; split --option=value.
  _init_completion -s -n : || return

  case $prev in
    -o | --output)
      COMPREPLY=()
      _morvel_matches LPT1: LPT2: LPT3: SCRN:
      _morvel_files _morvel_any
      __ltrim_colon_completions "$cur"
      return
      ;;
    --numbering)
      COMPREPLY=()
      _morvel_matches y n
      return
      ;;
    --style)
      COMPREPLY=()
      _morvel_matches A N S
      return
      ;;
    -f | --from)
      COMPREPLY=()
      _morvel_matches text markdown org opml
      return
      ;;
    -t | --to)
      COMPREPLY=()
      _morvel_matches tlo text markdown org opml
      return
      ;;
    --indent | --spacing | --separation | --margin | --width)
      # A number: nothing to offer.
      return
      ;;
    -h | --help | -V | --version)
      return
      ;;
  esac
  $split && return

  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W '-o --output= --indent= --spacing= --separation= --numbering=
      --style= --margin= --width= -f --from= -t --to= -h --help -V --version' -- "$cur"))
    [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
    return
  fi
  COMPREPLY=()
  _morvel_files _morvel_outline
}
complete -F _morvel morvel
