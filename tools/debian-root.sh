# shellcheck shell=bash
# Sourced by the tools that test ZEPA on a really fresh system.
# make_root DIR: builds a clean Debian 12 root (minbase) in DIR with mmdebstrap, installing
#   mmdebstrap on the host first when it is missing; needs root and Debian's archive.
# inside [--net] DIR COMMAND...: runs COMMAND as root in a chroot of DIR, in a mount namespace
#   of its own, so the mounts go with it and none reaches the host. With --net it runs in a
#   network namespace of its own too, with only a loopback interface: servers started there
#   meet nothing of the host's.

make_root() {
  local root=$1
  if ! command -v mmdebstrap >/dev/null; then
    apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q mmdebstrap
  fi
  mmdebstrap --variant=minbase --quiet bookworm "$root" \
    "deb http://deb.debian.org/debian bookworm main" \
    "deb http://deb.debian.org/debian bookworm-updates main" \
    "deb http://deb.debian.org/debian-security bookworm-security main" </dev/null
  # What an installed machine has and a bare root lacks: localhost and its own name (the
  # host's, which the chroot shares) in the hosts file, a resolver.
  printf '127.0.0.1\tlocalhost\n127.0.1.1\t%s\n::1\tlocalhost ip6-localhost ip6-loopback\n' \
    "$(hostname)" >"$root/etc/hosts"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
}

inside() {
  local net=()
  if [ "$1" = --net ]; then net=(--net); shift; fi
  unshare --mount --propagation private "${net[@]}" -- bash -euc '
    root=$1 net=$2; shift 2
    [ -z "$net" ] || ip link set lo up
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
    mount --rbind /sys "$root/sys"
    mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
    exec chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 CI=true \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"' \
    inside "$1" "${net[*]}" "${@:2}"
}
