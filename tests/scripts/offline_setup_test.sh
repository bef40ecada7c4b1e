#!/usr/bin/env bash
# The set-up commands on a fresh clone whose machine has every package installed but cannot reach
# the package archive (apt-get fails at once, as it does offline): the run command builds all the
# same and ends as it does without a display; the test fonts cannot be had, and fetching them (as
# the test command does before its build) ends with one message naming every package missing.
# Usage: offline_setup_test.sh SOURCE_ROOT
set -uo pipefail
root=${1:?usage: $0 SOURCE_ROOT}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bin=$work/bin
mkdir -p "$bin"
cat > "$bin/apt-get" <<'EOF'
#!/usr/bin/env bash
echo "E: Unable to fetch some archives, maybe run apt-get update or try with --fix-missing?" >&2
exit 100
EOF
# Every package installed, whatever this machine has.
cat > "$bin/dpkg-query" <<'EOF'
#!/usr/bin/env bash
printf 'install ok installed'
EOF
# Where the test does not run as root, the scripts' sudo reaches the apt-get above.
cat > "$bin/sudo" <<'EOF'
#!/usr/bin/env bash
exec "$@"
EOF
chmod +x "$bin"/*

# A clone of the scripts with an empty font cache, whose build records that it was reached.
clone() {
  local dir=$work/$1
  mkdir -p "$dir/.cache/test-fonts"
  cp -r "$root/scripts" "$dir/"
  printf '#!/usr/bin/env bash\ntouch "$(dirname "$0")/../build-reached"\n' > "$dir/scripts/build"
  echo "$dir"
}
# Runs a script of a clone offline, without a display and outside any CI stage log.
offline() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u KAV_STAGE_LOG PATH="$bin:$PATH" bash "$@" < /dev/null 2>&1
}
passed=0 failed=0
expect() {
  local name=$1 ok=$2 rc=$3 out=$4
  if [ "$ok" = 1 ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $name (exit $rc)"
    echo "$out" | sed 's/^/    /'
  fi
}
read -ra fonts <<< "$(sed -n 's/^pkgs=(\(.*\))$/\1/p' "$root/scripts/test-fonts")"
[ ${#fonts[@]} -gt 0 ] || { echo "no package list (pkgs=(...)) in $root/scripts/test-fonts"; exit 1; }

dir=$(clone run)
out=$(offline "$dir/scripts/run"); rc=$?
[[ -f $dir/build-reached && $rc -eq 1 && $out == *"needs a graphical session"* ]] && ok=1 || ok=0
expect "scripts/run builds and ends as without a display" "$ok" "$rc" "$out"

dir=$(clone fonts)
out=$(offline "$dir/scripts/test-fonts"); rc=$?
ok=1
[[ $rc -ne 0 && $(grep -c . <<< "$out") -eq 1 ]] || ok=0
for p in "${fonts[@]}"; do [[ $out == *"$p"* ]] || ok=0; done
expect "scripts/test-fonts names every package it could not get in one message" "$ok" "$rc" "$out"

dir=$(clone test)
out=$(offline "$dir/scripts/test"); rc=$?
[[ ! -f $dir/build-reached && $rc -ne 0 && $out == *"${fonts[0]}"* ]] && ok=1 || ok=0
expect "scripts/test stops before the build, saying which fonts are missing" "$ok" "$rc" "$out"

echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
