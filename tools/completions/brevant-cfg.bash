# SPDX-License-Identifier: MIT
# bash completion for brevant-cfg: commands, their options, and file names where a file goes.

_brevant_cfg() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    local command="" i
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i - 1]} in  # a word that is an option's value names no command
        --title | --customer-id | --key-addr | --hw-type | --style | --jpeg-addr | -o | --output | --from-json) continue ;;
        esac
        case ${COMP_WORDS[i]} in
        show | verify | dump | set | new | apply)
            command=${COMP_WORDS[i]}
            break
            ;;
        esac
    done

    case $prev in
    --title | --customer-id | --key-addr | --hw-type | --style | --jpeg-addr)
        COMPREPLY=()  # a value typed as into the editor's field
        return 0
        ;;
    -o | --output | --from-json)
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        return 0
        ;;
    esac

    local common="-h --help -q --quiet"
    local values="--title --customer-id --key-addr --hw-type --style --jpeg-addr --from-json --strict"
    local options
    case $command in
    "") options="$common --version" ;;
    show | verify | dump) options="$common --json" ;;
    set) options="$common -o --output $values" ;;
    new) options="$common --force $values" ;;
    apply) options="$common --strict" ;;
    esac

    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    elif [[ -z $command ]]; then
        mapfile -t COMPREPLY < <(compgen -W "show verify dump set new apply" -- "$cur")
    else
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    fi
    return 0
}

complete -F _brevant_cfg brevant-cfg
