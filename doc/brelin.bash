# bash completion for brelin

_brelin() {
    local cur prev words cword
    _init_completion || return

    local typing="--method --spelling --no-spelling --modern --old-placement --standalone-w
        --no-standalone-w --adjacent-d --any-d --cancel-on-repeat --no-cancel-on-repeat --brackets
        --no-brackets --capitalize --no-capitalize --shortcut --kept --literal --encoding --now"
    local encodings="unicode unicodeDecomposed vniWindows tcvn3 viqr utf8 utf-8 nfd vni tcvn abc"
    local keys="inputMethod checksSpelling usesModernTonePlacement expandsShortcuts shortcuts keptWords
        literalWords convertsStandaloneW strokesOnlyAdjacentD cancelsMarkOnRepeat bracketsTypeHornedVowels
        capitalizesSentences showsModeSwitchNotice typesVietnamese restoresKeysOnEscape modeSwitchChord
        methodSwitchChord baseTypesVietnamese remembersModePerApplication prefersEnglishInDeveloperTools
        modeByApplication rememberedModeByApplication outputEncoding detectsEncodingFromFont
        encodingByApplication"

    local command="" sub="" i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
        -*) ;;
        *)
            if [[ -z $command ]]; then
                command=${words[i]}
            elif [[ $command == settings && -z $sub ]]; then
                sub=${words[i]}
            fi
            ;;
        esac
    done

    case $prev in
    --method) COMPREPLY=($(compgen -W "telex vni" -- "$cur")); return ;;
    --encoding) COMPREPLY=($(compgen -W "unicode vniWindows" -- "$cur")); return ;;
    --deletion) COMPREPLY=($(compgen -W "backspace selectThenBackspace" -- "$cur")); return ;;
    --from) COMPREPLY=($(compgen -W "auto $encodings" -- "$cur")); return ;;
    --to) COMPREPLY=($(compgen -W "$encodings" -- "$cur")); return ;;
    --format) COMPREPLY=($(compgen -W "auto text rtf" -- "$cur")); return ;;
    -o | --output) _filedir; return ;;
    --shortcut | --kept | --literal | --now | --font-map) return ;;
    esac

    case $command in
    "")
        COMPREPLY=($(compgen -W "app type transliterate trace convert settings --help" -- "$cur")) ;;
    app)
        COMPREPLY=($(compgen -W "--ibus --settings --convert-clipboard --help" -- "$cur")) ;;
    type | transliterate)
        COMPREPLY=($(compgen -W "$typing --help" -- "$cur")) ;;
    trace)
        COMPREPLY=($(compgen -W "$typing --deletion --restore-on-escape --no-restore-on-escape --help" -- "$cur")) ;;
    convert)
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "--from --to -o --output --format --font-map --no-font-map --detect
                --keep-unmappable --help" -- "$cur"))
        else
            _filedir
        fi
        ;;
    settings)
        case $sub in
        "")
            COMPREPLY=($(compgen -W "list get set reset backup restore import-shortcuts export-shortcuts
                --help" -- "$cur")) ;;
        get | set | reset)
            [[ $prev == "$sub" ]] && COMPREPLY=($(compgen -W "$keys" -- "$cur")) ;;
        backup | restore | import-shortcuts | export-shortcuts)
            _filedir ;;
        esac
        ;;
    esac
}
complete -F _brelin brelin
