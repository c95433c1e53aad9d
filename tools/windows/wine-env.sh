# Sourced with the Windows build folder as $1: runs Wine headless in a 64-bit prefix of its own
# inside that folder, without the Mono and Gecko installers, and makes the prefix if it is new.
export WINEPREFIX="$1/wine" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -e "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$1"
    wineboot --init > "$1/wineboot.log" 2>&1 || { cat "$1/wineboot.log"; exit 1; }
    wineserver --wait
fi
