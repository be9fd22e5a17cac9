#!/usr/bin/env bash
# A throwaway MariaDB server for the tests.
#   test_server.sh start STATE_DIR SCHEMA_SQL   start it, load the schema, write STATE_DIR/connection.ini
#   test_server.sh stop STATE_DIR               stop it and remove its data
# The server listens on a free port of 127.0.0.1 only; its data lie in STATE_DIR
# and its socket in a short-lived folder under /tmp (socket paths are short).
set -euo pipefail

command=${1:?start or stop}
state=$(realpath -m "${2:?state folder}")

stop_server() {
    if [[ -f "$state/server.env" ]]; then
        # shellcheck disable=SC1091
        source "$state/server.env"
        if [[ -n "${pid:-}" ]] && kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
            for _ in $(seq 1 100); do
                kill -0 "$pid" 2>/dev/null || break
                sleep 0.1
            done
            kill -9 "$pid" 2>/dev/null || true
        fi
        [[ -n "${run_dir:-}" ]] && rm -rf "$run_dir"
    fi
    rm -rf "$state"
}

port_is_free() {
    ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

start_server() {
    local schema=${1:?schema file}
    stop_server
    mkdir -p "$state/data"
    local run_dir
    run_dir=$(mktemp -d /tmp/kvn-db.XXXXXX)
    local user
    user=$(id -un)

    mariadb-install-db --no-defaults --datadir="$state/data" --user="$user" \
        --auth-root-authentication-method=normal --skip-test-db >"$state/install.log" 2>&1

    local port pid=""
    for _ in $(seq 1 20); do
        port=$((20000 + RANDOM % 30000))
        port_is_free "$port" || continue
        mariadbd --no-defaults --datadir="$state/data" --user="$user" \
            --bind-address=127.0.0.1 --port="$port" --socket="$run_dir/sock" \
            --pid-file="$run_dir/pid" --log-error="$state/server.log" \
            --skip-log-bin --innodb-buffer-pool-size=64M --character-set-server=gbk \
            --collation-server=gbk_chinese_ci </dev/null >>"$state/server.log" 2>&1 &
        pid=$!
        for _ in $(seq 1 150); do
            if mariadb-admin --no-defaults --socket="$run_dir/sock" -uroot ping >/dev/null 2>&1; then
                break 2
            fi
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill "$pid" 2>/dev/null || true
        pid=""
    done
    [[ -n "$pid" ]] || { echo "test server did not start" >&2; cat "$state/server.log" >&2 || true; exit 1; }
    printf 'pid=%s\nrun_dir=%s\n' "$pid" "$run_dir" >"$state/server.env"

    local password
    password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
    {
        cat "$schema"
        echo "CREATE USER 'karvelin'@'127.0.0.1' IDENTIFIED BY '$password';"
        echo "GRANT ALL PRIVILEGES ON \`karvelin\`.* TO 'karvelin'@'127.0.0.1';"
        # The tests make schemas of their own beside the shop's.
        echo "GRANT ALL PRIVILEGES ON \`karvelin\\_%\`.* TO 'karvelin'@'127.0.0.1';"
    } | mariadb --no-defaults --socket="$run_dir/sock" -uroot

    cat >"$state/connection.ini" <<INI
host=127.0.0.1
port=$port
user=karvelin
password=$password
schema=karvelin
socket=$run_dir/sock
pid=$pid
INI
    chmod 600 "$state/connection.ini"
}

case "$command" in
    start) start_server "${3:-}" ;;
    stop) stop_server ;;
    *) echo "usage: $0 start STATE_DIR SCHEMA_SQL | stop STATE_DIR" >&2; exit 2 ;;
esac
