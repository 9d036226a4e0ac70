#!/usr/bin/env bash
# Runs scripts/include-edges on small made-up game/ trees: each fault must fail the check and be
# named, and a tree in order must pass.
set -euo pipefail
script="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# tree NAME ORDER: an empty game/ with the stated order.
tree() {
  mkdir -p "$work/$1/game"
  printf 'set(game_order %s)\n' "$2" >"$work/$1/game/CMakeLists.txt"
}
# file TREE PATH LINE...: a source file of the tree.
file() {
  local t="$1" p="$2"
  shift 2
  mkdir -p "$(dirname "$work/$t/$p")"
  printf '%s\n' "$@" >"$work/$t/$p"
}
# expect TREE STATUS PATTERN: the check exits with STATUS and prints PATTERN.
expect() {
  local out status=0
  out="$("$script" --root "$work/$1" 2>&1)" || status=$?
  if [ "$status" -ne "$2" ] || ! grep -qE -- "$3" <<<"$out"; then
    echo "FAIL: tree '$1': wanted status $2 and /$3/, got status $status:"
    echo "$out"
    failures=$((failures + 1))
  fi
}

tree ok "base top"
file ok game/base/a.h '#pragma once'
file ok game/top/b.cpp '#include "game/base/a.h"' '#include "game/top/c.h"'
expect ok 0 'include-edges: ok \(1 edges'

tree upward "base top"
file upward game/base/a.cpp '#include "game/top/b.h"'
file upward game/top/b.h '#pragma once'
expect upward 1 'game/base includes game/top, which comes after it in game_order: game/base/a.cpp:1'

tree loop "base top"
file loop game/base/a.cpp '#if __has_include("game/top/b.h")' '#include "game/top/b.h"' '#endif'
file loop game/top/b.cpp '#include "game/base/a.h"'
expect loop 1 'loop between base, top'

tree unlisted "base"
file unlisted game/base/a.h '#pragma once'
file unlisted game/extra/b.cpp '#include "game/base/a.h"'
expect unlisted 1 'game/extra is not in game_order'

tree backend "base"
file backend game/base/a.cpp '#include <SDL2/SDL.h>'
expect backend 1 'game/base/a.cpp:1: #include <SDL2/SDL.h>: backend header'

# An edge against the order passes once the tree's allowance list names it, and a loop made of
# allowed edges alone is reported but passes; an allowed edge that no longer exists fails.
tree allowed "base top"
file allowed game/base/a.cpp '#include "game/top/b.h"'
file allowed game/top/b.cpp '#include "game/base/a.h"'
file allowed scripts/include-edges.allow '# the reason' 'base -> top'
expect allowed 0 'loop: base <-> top  \(through allowed edges only\)'

tree stale "base top"
file stale game/base/a.h '#pragma once'
file stale game/top/b.cpp '#include "game/base/a.h"'
file stale scripts/include-edges.allow 'base -> top'
expect stale 1 'allowed edge base -> top is gone'

tree badallow "base top"
file badallow scripts/include-edges.allow 'base includes top'
expect badallow 1 "include-edges.allow:1: expected 'FROM -> TO'"

# A loop through one allowed edge and one that is not fails.
tree mixed "base mid top"
file mixed game/base/a.cpp '#include "game/top/c.h"'
file mixed game/top/c.cpp '#include "game/mid/b.h"'
file mixed game/mid/b.cpp '#include "game/top/c.h"'
file mixed scripts/include-edges.allow 'base -> top'
expect mixed 1 'game/mid includes game/top, which comes after it'

[ "$failures" -eq 0 ] && echo "include-edges fixtures: all passed"
exit "$failures"
