#!/usr/bin/env bash
# scripts/setup.sh against a package database of a fixture (dpkg-query and
# apt-get stand-ins on the PATH): apt-get runs only when a package asked for
# is missing, and installs just the missing ones; --station asks only for the
# packages the station's programs are built with.
set -u
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL [$case]: $*"; failures=$((failures + 1)); }

mkdir -p "$work/bin"
# dpkg-query -W -f=FORMAT PACKAGE: installed when named in $work/installed.
cat >"$work/bin/dpkg-query" <<'SH'
#!/usr/bin/env bash
grep -qxF -- "${!#}" "$FIXTURE/installed" && printf 'install ok installed' || { printf 'unknown ok not-installed'; exit 1; }
SH
# apt-get and sudo note what they were asked to do.
printf '#!/usr/bin/env bash\necho "apt-get $*" >>"$FIXTURE/apt"\n' >"$work/bin/apt-get"
printf '#!/usr/bin/env bash\n"$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin/"*
export FIXTURE=$work

all=$(sed -n '/^station_packages=(/,/)/p; /^test_packages=(/,/)/p' "$src/scripts/setup.sh" |
  tr -d '()' | sed 's/^[a-z_]*=//' | tr ' ' '\n' | grep -v '^$')
[ "$(wc -l <<<"$all")" -gt 10 ] || { echo "FAIL: the package lists of setup.sh not found"; exit 1; }

# run CASE ABSENT OPTION...: setup.sh with every package installed but
# ABSENT (a name or ""); $apt says what apt-get was asked.
run() {
  case=$1
  grep -vxF -- "${2:-none}" <<<"$all" >"$work/installed"
  rm -f "$work/apt"
  PATH="$work/bin:$PATH" bash "$src/scripts/setup.sh" "${@:3}" >/dev/null 2>&1 || fail "exit code $?"
  apt=$(cat "$work/apt" 2>/dev/null)
}

for option in --station ""; do
  run "all installed $option" "" $option
  [ -z "$apt" ] || fail "apt-get ran: $apt"
done

run "a test package missing, --station" tmux --station
[ -z "$apt" ] || fail "apt-get ran: $apt"

for row in "tmux" "libserialport-dev --station"; do
  read -r missing option <<<"$row"
  run "$missing missing ${option:-}" "$missing" ${option:-}
  grep -q "update" <<<"$apt" || fail "no apt-get update: $apt"
  [ "$(grep install <<<"$apt" | sed 's/.* -qq //')" = "$missing" ] || fail "not only $missing installed: $apt"
done

[ "$failures" -eq 0 ] && echo ok
exit $((failures > 0))
