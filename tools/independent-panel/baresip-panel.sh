#!/usr/bin/env bash
# A door panel on another SIP stack than ours: baresip (Debian's baresip-core and
# baresip-ffmpeg), answering every call at once, sending a test picture (three
# colour bars) in one video codec and a 440 Hz tone, printing the chat messages
# it receives, and writing the sound it receives into FOLDER (dump-*-dec.wav).
# It has no sound card: a bridge that nobody reads stands in for its speaker.
# Listens on port 5060 of one address family. Typed commands (stdin) are
# baresip's own ("b" hangs up). Run it inside the panel's network namespace.
# The picture is 352x288 at 15 frames a second unless SIZE and FPS say otherwise.
# With REGISTRAR (a host or address), it registers there as "panel" with the
# password in DVX_PANEL_PASSWORD, as a panel behind NAT does to be reached.
#   baresip-panel.sh FOLDER vp8|h264 ipv4|ipv6 [SIZE FPS [REGISTRAR]]
set -euo pipefail
usage="usage: baresip-panel.sh FOLDER vp8|h264 ipv4|ipv6 [WIDTHxHEIGHT FPS [REGISTRAR]]"
folder=${1:?$usage}
codec=${2:?$usage}
family=${3:?$usage}
size=${4:-352x288}
fps=${5:-15}
registrar=${6:-}
case "$codec" in vp8|h264) ;; *) echo "$usage" >&2; exit 2 ;; esac
case "$family" in ipv4) listen=0.0.0.0:5060 ;; ipv6) listen="[::]:5060" ;; *) echo "$usage" >&2; exit 2 ;; esac
mkdir -p "$folder"
cat > "$folder/config" << CONFIG
poll_method epoll
sip_listen $listen
audio_player aubridge,speaker
audio_alert aubridge,speaker
audio_source ausine,440
video_source fakevideo,nil
video_display fakevideo,nil
video_size $size
video_fps $fps
module_path /usr/lib/baresip/modules
module stdio.so
module opus.so
module g711.so
module aubridge.so
module ausine.so
module fakevideo.so
module vp8.so
module avcodec.so
module sndfile.so
module_tmp account.so
module_app menu.so
avcodec_h264enc libx264
avcodec_h264dec h264
snd_path $folder
CONFIG
if [ -n "$registrar" ]; then
  : "${DVX_PANEL_PASSWORD:?DVX_PANEL_PASSWORD is not set}"
  (umask 077; echo "<sip:panel@$registrar>;auth_pass=$DVX_PANEL_PASSWORD;answermode=auto;regint=60;video_codecs=$codec" \
    > "$folder/accounts")
else
  echo "<sip:panel@0.0.0.0>;answermode=auto;regint=0;video_codecs=$codec" > "$folder/accounts"
fi
exec baresip -f "$folder" -v
