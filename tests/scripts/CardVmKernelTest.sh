#!/usr/bin/env bash
# scripts/card-vm-kernel against stand-ins for apt: lists that name a kernel, a mirror that
# keeps some packages (as Debian's keeps only the newest kernel of a suite), and an update
# that brings the mirror's newest into the lists. Each case says what the script must
# fetch, keep or say.
#   CardVmKernelTest.sh SCRIPT
set -uo pipefail
script=${1:?usage: CardVmKernelTest.sh SCRIPT}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $name: $*"
  failures=$((failures + 1))
}

old='linux-image-6.1.0-57-amd64 6.1.190-1'
new='linux-image-6.1.0-58-amd64 6.1.194-1'
modules=(loop vfat nls_iso8859-1)

# A kernel package as Debian builds one: the image, and modules compressed, each with the
# "depends=" of its .modinfo. vfat needs fat; ext4 is one the guest does not load.
packages=$work/packages
mkdir -p "$packages"
make_package() {
  local package=$1 version=$2
  local release=${package#linux-image-}
  local tree=$work/tree
  rm -rf "$tree"
  mkdir -p "$tree/DEBIAN" "$tree/boot" "$tree/lib/modules/$release/kernel/"{drivers/block,fs/fat,fs/nls,fs/ext4}
  printf 'Package: %s\nVersion: %s\nArchitecture: amd64\nMaintainer: nobody\nDescription: a kernel\n' \
    "$package" "$version" >"$tree/DEBIAN/control"
  echo "the kernel of $version" >"$tree/boot/vmlinuz-$release"
  echo "its configuration" >"$tree/boot/config-$release"
  local dir=$tree/lib/modules/$release/kernel
  module() { printf 'name=%s\0depends=%s\0vermagic=%s\0' "$2" "$3" "$release" | xz >"$dir/$1.ko.xz"; }
  module drivers/block/loop loop ''
  module fs/fat/fat fat ''
  module fs/fat/vfat vfat fat
  module fs/nls/nls_iso8859-1 nls_iso8859_1 ''
  module fs/ext4/ext4 ext4 jbd2,mbcache
  dpkg-deb --root-owner-group -Zgzip --build "$tree" "$packages/${package}_${version}_amd64.deb" >/dev/null
}
read -r package version <<<"$old"
make_package "$package" "$version"
read -r package version <<<"$new"
make_package "$package" "$version"

# The stand-ins, steered by files in $state: lists (what apt's lists name, one
# "PACKAGE VERSION" or nothing), after-update (what they name after an update), mirror/
# (the packages that can be fetched), uid, and calls (what was asked of apt).
stubs=$work/stubs
mkdir -p "$stubs"
cat >"$stubs/apt-cache" <<'EOF'
#!/usr/bin/env bash
[ "$*" = "show --no-all-versions linux-image-amd64" ] || exit 100
read -r package version <"$STATE/lists" || {
  echo "E: No packages found" >&2
  exit 100
}
printf 'Package: linux-image-amd64\nVersion: %s\nDepends: %s (= %s)\n\n' "$version" "$package" "$version"
EOF
cat >"$stubs/apt-get" <<'EOF'
#!/usr/bin/env bash
echo "$*" >>"$STATE/calls"
case $1 in
update)
  cp "$STATE/after-update" "$STATE/lists"
  exit "$(cat "$STATE/update-status")"
  ;;
download)
  wanted=${!#}
  file=${wanted%%=*}_${wanted#*=}_amd64.deb
  if [ -f "$STATE/mirror/$file" ]; then
    cp "$STATE/mirror/$file" .
    exit 0
  fi
  echo "E: Failed to fetch http://deb.debian.org/debian/pool/main/l/linux/$file  404  Not Found [IP: 192.0.2.1 80]" >&2
  exit 100
  ;;
esac
exit 100
EOF
cat >"$stubs/id" <<'EOF'
#!/usr/bin/env bash
cat "$STATE/uid"
EOF
chmod +x "$stubs"/*

# One case: a fresh state and cache (or the cache of the case before, to keep its kernel),
# the script run, its output in $out and its status in $status. UPDATE_STATUS: what
# apt-get update ends with.
state=$work/state
cache=$work/cache
out=
status=
run_case() {
  name=$1 uid=$2 lists=$3 after=$4 mirror=$5 keep=${6:-}
  rm -rf "$state"
  mkdir -p "$state/mirror"
  echo "$uid" >"$state/uid"
  local line
  for line in lists:"$lists" after-update:"$after"; do
    if [ -n "${line#*:}" ]; then echo "${line#*:}"; fi >"$state/${line%%:*}"
  done
  echo "${UPDATE_STATUS:-0}" >"$state/update-status"
  : >"$state/calls"
  local kept
  for kept in $mirror; do cp "$packages/$kept" "$state/mirror/"; done
  [ -n "$keep" ] || rm -rf "$cache"
  mkdir -p "$cache"
  out=$(STATE=$state PATH=$stubs:$PATH "$script" "$cache" "${modules[@]}" 2>&1)
  status=$?
}
expect_status() { [ "$status" -eq "$1" ] || fail "status $status, expected $1; it said: $out"; }
expect_said() { grep -qF -- "$1" <<<"$out" || fail "it did not say '$1'; it said: $out"; }
expect_unsaid() { ! grep -qF -- "$1" <<<"$out" || fail "it said '$1': $out"; }
expect_kernel() { [ "$(cat "$cache/kernel/.from" 2>/dev/null)" = "$1" ] || fail "the kernel kept is '$(cat "$cache/kernel/.from" 2>/dev/null)', not '$1'"; }
expect_updates() {
  local updates
  updates=$(grep -c '^update' "$state/calls")
  [ "$updates" -eq "$1" ] || fail "apt-get update ran $updates times, not $1"
}
new_deb=linux-image-6.1.0-58-amd64_6.1.194-1_amd64.deb
unknown="apt's lists do not know linux-image-amd64"

# Lists weeks old name a kernel the mirror no longer has: root updates them once, fetches
# the one they name now, and unpacks only the image and the modules the guest loads, with
# what they depend on, as plain modules; the package goes.
run_case "stale lists, as root" 0 "$old" "$new" "$new_deb"
expect_status 0
expect_said "updating apt's lists"
expect_unsaid "$unknown"
expect_updates 1
expect_kernel "$new"
files=$( (cd "$cache" && find . -type f ! -name '.*' | sort) | tr '\n' ' ')
release=6.1.0-58-amd64
wanted="./kernel/modules/$release/kernel/drivers/block/loop.ko ./kernel/modules/$release/kernel/fs/fat/fat.ko ./kernel/modules/$release/kernel/fs/fat/vfat.ko ./kernel/modules/$release/kernel/fs/nls/nls_iso8859-1.ko ./kernel/vmlinuz-$release "
[ "$files" = "$wanted" ] || fail "the cache holds $files, not $wanted"
grep -qa 'depends=fat' "$cache/kernel/modules/$release/kernel/fs/fat/vfat.ko" ||
  fail "vfat.ko is not the module unpacked"
grep -qx "the kernel of 6.1.194-1" "$cache/kernel/vmlinuz-$release" || fail "the image is not the package's"

# The same lists and no mirror: the kernel kept serves, after the update was tried.
run_case "nothing to fetch, a kernel kept" 0 "$old" "$old" "" keep
expect_status 0
expect_said "cannot fetch $old"
expect_said "the kernel kept serves: $new"
expect_unsaid "$unknown"
expect_updates 1
expect_kernel "$new"

# The kernel the lists name is kept: nothing is fetched.
run_case "the kernel kept is the one named" 0 "$new" "$new" "$new_deb" keep
expect_status 0
grep -q '^download\|^update' "$state/calls" && fail "apt was asked: $(cat "$state/calls")"
expect_kernel "$new"

# A user other than root may not update the lists: the download's failure is said, and what
# may help.
run_case "stale lists, not root" 1000 "$old" "$new" "$new_deb"
expect_status 1
expect_said "cannot fetch $old"
expect_said "run apt-get update as root"
expect_unsaid "$unknown"
expect_updates 0

# An update that names the same lost kernel: what could not be fetched is said.
run_case "stale lists that an update leaves stale" 0 "$old" "$old" "$new_deb"
expect_status 1
expect_said "cannot fetch $old"
expect_unsaid "$unknown"
expect_updates 1

# An update that fails (no network), with nothing kept.
UPDATE_STATUS=100 run_case "an update that fails" 0 "$old" "$old" ""
expect_status 1
expect_said "apt-get update failed"
expect_said "cannot fetch $old"
expect_unsaid "$unknown"

# A fresh machine's apt has no lists: root fetches them.
run_case "no lists yet, as root" 0 "" "$new" "$new_deb"
expect_status 0
expect_updates 1
expect_kernel "$new"

# Lists that know no kernel: that, and only that, is said.
run_case "lists that know no kernel, not root" 1000 "" "" "$new_deb"
expect_status 1
expect_said "$unknown (run apt-get update as root)"
run_case "lists that know no kernel even after an update" 0 "" "" "$new_deb"
expect_status 1
expect_said "$unknown, even after apt-get update"

# Other modules than those kept: the package is fetched again for them.
run_case "a kernel kept for other modules" 0 "$new" "$new" "$new_deb"
modules=(loop)
run_case "a kernel kept for other modules" 0 "$new" "$new" "$new_deb" keep
expect_status 0
grep -q '^download' "$state/calls" || fail "the package was not fetched again"
[ ! -e "$cache/kernel/modules/$release/kernel/fs/fat" ] || fail "the modules unpacked before stayed"

# A module the package lacks is named.
modules=(loop nosuch)
run_case "a module the package lacks" 0 "$new" "$new" "$new_deb"
expect_status 1
expect_said "no module nosuch in $new"

[ "$failures" -eq 0 ] || exit 1
echo "all cases passed"
