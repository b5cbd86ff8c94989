#!/usr/bin/env bash
# Installs what building the show for the web and testing it in a browser take, when any is
# missing: Debian's emscripten, chromium for the browser tests, and the tools of `apt-get source`.
# Also makes sure apt can fetch Debian's source packages: without a deb-src entry it adds one,
# copied from the machine's own apt sources, so it names no other place to fetch from.
set -euo pipefail

packages=(emscripten chromium dpkg-dev)

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

has_source_entry() {
  grep -qsE '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' \
    /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources
}

# Debian's own entries of this machine (those for this release's suites) with their type changed
# to deb-src, from deb822 files and from one-line lists alike.
add_source_entry() {
  local codename
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  shopt -s nullglob
  local deb822=(/etc/apt/sources.list.d/*.sources)
  # /etc/apt/sources.list itself is absent where every source is in sources.list.d.
  local oneline=()
  for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$list" ] && oneline+=("$list")
  done
  shopt -u nullglob
  local entries=""
  if [ ${#deb822[@]} -gt 0 ]; then
    entries+=$(awk -v release="$codename" 'BEGIN { RS = "" }
      {
        n = split($0, lines, "\n"); deb = 0; ours = 0; off = 0; out = ""
        for (i = 1; i <= n; i++) {
          if (lines[i] ~ /^Types:/) {
            deb = (lines[i] ~ /[ \t]deb([ \t]|$)/)
            lines[i] = "Types: deb-src"
          }
          if (lines[i] ~ ("^Suites:.*[ \t]" release "([ \t-]|$)")) ours = 1
          if (lines[i] ~ /^Enabled:[ \t]*no/) off = 1
          out = out lines[i] "\n"
        }
        if (deb && ours && !off) printf "%s\n", out
      }' "${deb822[@]}")
  fi
  if [ ${#oneline[@]} -gt 0 ]; then
    local lines
    lines=$(awk -v release="$codename" '$1 == "deb" {
        suite = ($2 ~ /^\[/) ? $4 : $3
        if (suite ~ ("^" release "([-/]|$)")) { $1 = "deb-src"; print }
      }' "${oneline[@]}")
    [ -z "$lines" ] || entries+=$'\n'"$lines"$'\n'
  fi
  if [ -z "$entries" ]; then
    echo "No Debian apt source for $codename found to derive a deb-src entry from." >&2
    exit 1
  fi
  # One-line entries are valid in a .list file only; deb822 paragraphs in a .sources file only.
  if [[ $entries == *"Types: deb-src"* ]]; then
    printf '%s\n' "$entries" | grep -v '^deb-src ' | "${as_root[@]}" tee /etc/apt/sources.list.d/frelk-src.sources >/dev/null
  fi
  if printf '%s\n' "$entries" | grep -q '^deb-src '; then
    printf '%s\n' "$entries" | grep '^deb-src ' | "${as_root[@]}" tee /etc/apt/sources.list.d/frelk-src.list >/dev/null
  fi
  "${as_root[@]}" apt-get update -qq
}

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
fi
has_source_entry || add_source_entry
