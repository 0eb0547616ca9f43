#!/usr/bin/env bash
# A private CUPS print server in a folder of its own, never the system service: it listens
# on the socket DIR/cups.sock only and keeps its configuration, spool and logs in DIR.
# Its queues print into files (FileDevice), passing the PDF through as it came; the printer
# descriptions DIR/ppd/{a4,roll80,roll58}.ppd give the default paper, for tests that add
# queues of their own:
#   a4       A4, the system's default printer   -> DIR/out/a4.pdf
#   roll80   an 80 mm roll                      -> DIR/out/roll80.pdf
#   roll58   a 58 mm roll                       -> DIR/out/roll58.pdf
#   stopped  A4, stopped                        -> DIR/out/stopped.pdf
#   cups-private.sh start DIR [PID]  makes the folder, starts cupsd, waits until it answers,
#                                    sets up the queues and prints the socket for CUPS_SERVER;
#                                    with PID, stops the server again when that process ends
#   cups-private.sh stop DIR         stops the server started there, by its process id
set -euo pipefail

action=${1:?start or stop}
link=$(realpath -ms "${2:?folder}")
dir=$(realpath -m "$link")
socket="$dir/cups.sock"
pidfile="$dir/cupsd.pid"

running_pid() {
  local pid
  pid=$(cat "$pidfile" 2>/dev/null) || return 1
  [[ $pid =~ ^[0-9]+$ ]] || return 1
  tr '\0' '\n' <"/proc/$pid/cmdline" 2>/dev/null | grep -qxF -- "$dir/cupsd.conf" || return 1
  echo "$pid"
}

answers() { CUPS_SERVER=$socket lpstat -r 2>/dev/null | grep -q 'is running'; }

# A printer description that takes PDF as it is (no filter) with the given default paper.
write_ppd() {
  local file=$1 name=$2 default=$3
  cat >"$file" <<PPD
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "$name.ppd"
*Manufacturer: "ZIVO test"
*Product: "(ZIVO test $name)"
*ModelName: "ZIVO test $name"
*ShortNickName: "ZIVO test $name"
*NickName: "ZIVO test $name"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter: "application/pdf 0 $dir/passthrough"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: $default
*PageSize A4/A4: "<</PageSize[595.28 841.89]>>setpagedevice"
*PageSize X80MMY297MM/Roll 80 mm: "<</PageSize[226.77 841.89]>>setpagedevice"
*PageSize X58MMY297MM/Roll 58 mm: "<</PageSize[164.41 841.89]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: $default
*PageRegion A4/A4: "<</PageSize[595.28 841.89]>>setpagedevice"
*PageRegion X80MMY297MM/Roll 80 mm: "<</PageSize[226.77 841.89]>>setpagedevice"
*PageRegion X58MMY297MM/Roll 58 mm: "<</PageSize[164.41 841.89]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: $default
*ImageableArea A4/A4: "0 0 595.28 841.89"
*ImageableArea X80MMY297MM/Roll 80 mm: "11.34 0 215.43 841.89"
*ImageableArea X58MMY297MM/Roll 58 mm: "14.17 0 150.24 841.89"
*DefaultPaperDimension: $default
*PaperDimension A4/A4: "595.28 841.89"
*PaperDimension X80MMY297MM/Roll 80 mm: "226.77 841.89"
*PaperDimension X58MMY297MM/Roll 58 mm: "164.41 841.89"
PPD
}

start() {
  if running_pid >/dev/null; then
    echo "$socket"
    return 0
  fi
  mkdir -p "$dir"
  # As root, cupsd runs its jobs as "lp", which must reach the folder. A folder inside one
  # that others cannot enter (mktemp -d makes them 0700) gives way to one of its own in
  # /tmp, which DIR then names and which stopping removes.
  if [[ $(id -u) -eq 0 ]] && ! runuser -u lp -- test -x "$dir" 2>/dev/null; then
    rm -rf "$dir"
    dir=$(mktemp -d /tmp/zivo-cups-XXXXXX)
    ln -s "$dir" "$link"
    socket="$dir/cups.sock" pidfile="$dir/cupsd.pid"
  fi
  mkdir -p "$dir"/{spool,tmp,cache,state,log,out,ppd}
  # The filter hands the PDF on unchanged: what the program sent is what the file holds.
  printf '#!/bin/sh\nif [ -n "$6" ]; then exec cat "$6"; else exec cat; fi\n' >"$dir/passthrough"
  chmod 0755 "$dir/passthrough"
  chmod 0755 "$dir"
  cat >"$dir/cupsd.conf" <<CONF
Listen $socket
LogLevel warn
WebInterface No
Browsing No
BrowseLocalProtocols none
DefaultAuthType None
DefaultEncryption Never
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  # As root, cupsd runs its jobs as the unprivileged "lp"; otherwise as the one who starts it.
  local user group
  user=$(id -un) group=$(id -gn)
  if [[ $(id -u) -eq 0 ]]; then
    user=lp group=lp
    chmod 0777 "$dir/out"
  fi
  cat >"$dir/cups-files.conf" <<CONF
FileDevice Yes
ServerRoot $dir
RequestRoot $dir/spool
TempDir $dir/tmp
CacheDir $dir/cache
StateDir $dir/state
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
User $user
Group $group
SystemGroup $(id -gn)
CONF
  if [[ -n $owner_pid ]]; then
    # A keeper starts the server and waits for the process that wanted it: when that is
    # gone, the keeper stops the server by its process id and collects it.
    (
      /usr/sbin/cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
      echo $! >"$pidfile"
      while kill -0 "$owner_pid" 2>/dev/null; do sleep 1; done
      stop
      wait
    ) </dev/null >/dev/null 2>&1 &
    for _ in $(seq 1 50); do
      [[ -s $pidfile ]] && break
      sleep 0.1
    done
  else
    /usr/sbin/cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
    echo $! >"$pidfile"
  fi
  for _ in $(seq 1 100); do
    answers && break
    sleep 0.1
  done
  answers || { echo "cupsd did not start; see $dir/log" >&2; cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null || true; exit 1; }
  export CUPS_SERVER=$socket
  local queue
  for queue in a4:A4 roll80:X80MMY297MM roll58:X58MMY297MM; do
    write_ppd "$dir/ppd/${queue%%:*}.ppd" "${queue%%:*}" "${queue#*:}"
  done
  for queue in a4 roll80 roll58 stopped:a4; do
    local ppd=${queue#*:}
    queue=${queue%%:*}
    lpadmin -p "$queue" -E -v "file://$dir/out/$queue.pdf" -P "$dir/ppd/$ppd.ppd" 2>>"$dir/log/lpadmin.log"
  done
  lpadmin -d a4
  cupsdisable stopped
  echo "$socket"
}

stop() {
  local pid
  if pid=$(running_pid); then
    kill "$pid"
    for _ in $(seq 1 100); do
      running_pid >/dev/null || break
      sleep 0.1
    done
  fi
  rm -f "$pidfile"
  if [[ -L $link && $dir == /tmp/zivo-cups-* ]]; then
    rm -rf "$dir"
    rm -f "$link"
  fi
}

owner_pid=${3:-}
case $action in
  start) start ;;
  stop) stop ;;
  *) echo "start or stop" >&2; exit 2 ;;
esac
