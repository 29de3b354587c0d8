# SPDX-License-Identifier: MIT
# Types WORDS and a TAB into an interactive zsh in a pseudo-terminal and prints what comes
# back, once it matches PATTERN or a minute has passed.
#   zsh -f CompleteInZsh.zsh COMPLETIONS_FOLDER WORDS PATTERN
zmodload zsh/zpty zsh/zselect
zpty shell 'zsh -f -i'
zpty -w shell "PS1='' RPS1=''; fpath=($1 \$fpath); autoload -Uz compinit; compinit -u -D; setopt no_beep"
zpty -w -n shell "$2"$'\t'
local out chunk
integer waited=0
while [[ $out != ${~3} ]] && (( waited < 6000 )); do
  if zpty -r -t shell chunk; then
    out+=$chunk
  else
    zselect -t 1
    (( waited++ ))
  fi
done
print -r -- "$out"
zpty -d shell
