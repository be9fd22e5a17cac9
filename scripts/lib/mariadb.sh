# MariaDB servers of one's own on 127.0.0.1, for scripts/run and for the tests:
# finding the programs, a data folder, starting and stopping the server.

# The full path of a MariaDB program. The server lives in sbin, which is not on
# a normal user's PATH.
mariadb_program() {
    local dir dirs
    IFS=: read -ra dirs <<<"$PATH"
    for dir in "${dirs[@]}" /usr/sbin /usr/local/sbin /sbin /usr/bin; do
        if [[ -n $dir && -x $dir/$1 ]]; then
            printf '%s\n' "$dir/$1"
            return 0
        fi
    done
    echo "$1 not found: the package mariadb-server is not installed" >&2
    return 1
}

# True when nothing listens on 127.0.0.1:PORT.
port_is_free() {
    ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# The options that run a program as the user who starts it: root has to say so.
as_this_user() {
    [[ $(id -u) -ne 0 ]] || echo --user=root
}

# temporary_folder DATADIR: the folder of the temporary tables of the server
# of DATADIR, and of its install, beside DATADIR. Every server has one of its
# own: a server that starts removes whatever temporary tables it finds in its
# temporary folder, so in a folder shared with others (/tmp) it would take
# the tables that another server, or an install, is working with.
temporary_folder() {
    printf '%s.tmp' "$1"
}

# install_data_folder DATADIR LOG: a new data folder in which the user running
# this logs in through the socket without a password (unix_socket), as root
# does. It is made under another name and renamed when complete, so an
# interrupted install leaves no half-made DATADIR behind.
install_data_folder() {
    local datadir=$1 log=$2
    local partial=$datadir.partial
    rm -rf "$partial"
    mkdir -p "$(dirname "$datadir")" "$(temporary_folder "$datadir")"
    local install
    install=$(mariadb_program mariadb-install-db) || return 1
    # shellcheck disable=SC2046
    "$install" --no-defaults --datadir="$partial" $(as_this_user) --auth-root-socket-user="$(id -un)" \
        --auth-root-authentication-method=socket --skip-test-db --tmpdir="$(temporary_folder "$datadir")" \
        </dev/null >"$log" 2>&1 || return 1
    mv "$partial" "$datadir"
}

# How long a server may take to answer after it was started or found not
# answering, in seconds (KVN_SERVER_WAIT for the tests).
server_wait=${KVN_SERVER_WAIT:-120}

# True when a server answers on SOCKET. The question is asked in the
# background and waited for with `wait`, which Ctrl+C interrupts: mariadb-admin
# catches SIGINT itself and goes on asking, so in the foreground it would keep
# the script from ending. A server that hangs can keep the question waiting;
# timeout ends it after a few seconds, also when the script has ended.
server_answers() {
    local admin
    admin=$(mariadb_program mariadb-admin) || return 1
    timeout -s KILL 5 "$admin" --no-defaults --socket="$1" --connect-timeout=2 ping >/dev/null 2>&1 &
    wait "$!"
}

# True while process PID runs: it exists and is no zombie, which a parent
# that does not reap its children can leave behind for long.
process_runs() {
    local stat
    { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
    stat=${stat##*) }
    [[ ${stat:0:1} != Z ]]
}

# start_server DATADIR SOCKET PIDFILE LOG PORT [OPTION...]: starts mariadbd in
# the background, listening on 127.0.0.1:PORT only, and waits until it answers.
# Returns 0 when it does (server_pid holds its process id), 2 when PORT was
# taken, 1 when it did not start; the new lines of LOG say why.
start_server() {
    local datadir=$1 socket=$2 pidfile=$3 log=$4 port=$5
    shift 5
    local server
    server=$(mariadb_program mariadbd) || return 1
    log_start=0
    [[ ! -f $log ]] || log_start=$(stat -c %s "$log")
    mkdir -p "$(temporary_folder "$datadir")"
    # The server runs in a session of its own, so that a signal to the process
    # group of the script that starts it (Ctrl+C, a closed terminal) does not
    # reach it in the middle of its start. setsid runs it in its own process
    # (a background command of a script is no group leader, so setsid need not
    # fork). It outlives this script and must not hold the script's files open.
    # shellcheck disable=SC2046
    setsid "$server" --no-defaults --datadir="$datadir" $(as_this_user) --bind-address=127.0.0.1 --port="$port" \
        --socket="$socket" --pid-file="$pidfile" --log-error="$log" --tmpdir="$(temporary_folder "$datadir")" \
        --character-set-server=gbk --collation-server=gbk_chinese_ci "$@" \
        </dev/null >>"$log" 2>&1 9>&- &
    server_pid=$!
    await_server "$socket" "$server_pid" && return 0
    stop_server "$server_pid" 10
    server_pid=
    local lines
    lines=$(new_log_lines "$log")
    [[ $lines != *'Address already in use'* ]] || return 2
    return 1
}

# How long a wait for a server goes on unsaid, in seconds: a server that
# starts normally answers within a second or two.
felt_wait=3

# await_server SOCKET PID: waits until the server PID answers on SOCKET, at
# most server_wait seconds; false when it ended or did not answer in time.
# Says so once, when the server has not answered for felt_wait seconds.
await_server() {
    local socket=$1 pid=$2
    local start=$SECONDS said=
    until server_answers "$socket"; do
        process_runs "$pid" && ((SECONDS - start < server_wait)) || return 1
        if [[ -z $said ]] && ((SECONDS - start >= felt_wait)); then
            echo "Waiting for the database server (process $pid) to answer..."
            said=1
        fi
        sleep 0.2
    done
}

# The lines that LOG gained since the last start_server.
new_log_lines() {
    tail -c +$((${log_start:-0} + 1)) "$1" 2>/dev/null
}

# The process id of the server of this user that serves DATADIR, if one runs,
# also when its socket, pid file or data folder have been deleted under it.
server_of() {
    local want="--datadir=$1" process name argument
    for process in /proc/[0-9]*; do
        # read, not cat: there may be hundreds of processes to look at.
        [[ -O $process ]] && { read -r name <"$process/comm"; } 2>/dev/null && [[ $name == mariadbd ]] || continue
        while IFS= read -r -d '' argument; do
            if [[ $argument == "$want" ]]; then
                echo "${process#/proc/}"
                return 0
            fi
        done 2>/dev/null <"$process/cmdline"
    done
    return 1
}

# stop_server PID [SECONDS]: asks the server to shut down and waits for it, at
# most SECONDS (a minute by default), then kills it and waits until it is gone.
stop_server() {
    local pid=$1
    local deadline=$((SECONDS + ${2:-60}))
    kill "$pid" 2>/dev/null || return 0
    while process_runs "$pid" && ((SECONDS < deadline)); do
        sleep 0.1
    done
    process_runs "$pid" || return 0
    kill -9 "$pid" 2>/dev/null || return 0
    deadline=$((SECONDS + 10))
    while process_runs "$pid" && ((SECONDS < deadline)); do
        sleep 0.1
    done
}
