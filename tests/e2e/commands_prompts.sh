#!/usr/bin/env bash
# PROGRAM PROMPTS: the prompts EEPROM holds the product's prompt data, the
# detail block follows it, and every other byte keeps its contents.
. "$(dirname "$0")/commands_common.bash"

case="program prompts"
stage 2
# The sample's prompts of the VXN5711 (prompts variant 3, messages variant 2)
# for the mask number of an erased pager (0).
text=$(printf 'CALL OFFICE\nCALL HOME\nURGENT\n' | xxd -p | tr -d '\n')
length=$(( ${#text} / 2 ))
head -c 2048 /dev/zero | tr '\0' '\132' >"$prompts"
tool PROGRAM PROMPTS
expect_status 0
[ "$(hex "$prompts" 0 "$length")" = "$text" ] || fail "prompt data $(hex "$prompts" 0 "$length")"
# Details at the data length: items 189 to 192 (0), two bytes untouched, flags 0.
[ "$(hex "$prompts" "$length" 7)" = "000000005a5a00" ] || fail "detail block $(hex "$prompts" "$length" 7)"
rest=$((2048 - length - 7))
[ "$(hex "$prompts" $((length + 7)) $rest)" = "$(head -c $rest /dev/zero | tr '\0' '\132' | xxd -p | tr -d '\n')" ] ||
  fail "bytes after the prompt data changed"
[ "$(log_records)" -eq 1 ] || fail "$(log_records) log records, expected 1"

finish
