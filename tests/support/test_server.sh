#!/usr/bin/env bash
# A throwaway MariaDB server for the tests.
#   test_server.sh start STATE_DIR SCHEMA_SQL   start it, load the schema, write STATE_DIR/connection.ini
#   test_server.sh restart STATE_DIR            stop it and start it again on its data, port and socket
#   test_server.sh stop STATE_DIR               stop it and remove its data
# The server listens on a free port of 127.0.0.1 only; its data lie in STATE_DIR
# and its socket in a short-lived folder under /tmp (socket paths are short).
# The user running this reaches it through the socket only, without password.
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/mariadb.sh"

command=${1:?start or stop}
state=$(realpath -m "${2:?state folder}")

stop_test_server() {
    if [[ -f "$state/server.env" ]]; then
        # shellcheck disable=SC1091
        source "$state/server.env"
        [[ -z "${pid:-}" ]] || stop_server "$pid"
        [[ -z "${run_dir:-}" ]] || rm -rf "$run_dir"
    fi
    rm -rf "$state"
}

start_test_server() {
    local schema=${1:?schema file}
    stop_test_server
    mkdir -p "$state"
    install_data_folder "$state/data" "$state/install.log" \
        || { echo "test server: no data folder" >&2; cat "$state/install.log" >&2; exit 1; }
    local run_dir
    run_dir=$(mktemp -d /tmp/kvn-db.XXXXXX)
    printf 'run_dir=%s\n' "$run_dir" >"$state/server.env"

    local port status=1
    for _ in $(seq 1 20); do
        port=$((20000 + RANDOM % 30000))
        port_is_free "$port" || continue
        status=0
        start_server "$state/data" "$run_dir/sock" "$run_dir/pid" "$state/server.log" "$port" \
            --skip-log-bin --innodb-buffer-pool-size=64M || status=$?
        [[ $status -eq 2 ]] || break
    done
    if [[ $status -ne 0 ]]; then
        echo "test server did not start" >&2
        cat "$state/server.log" >&2 || true
        exit 1
    fi
    printf 'pid=%s\nrun_dir=%s\n' "$server_pid" "$run_dir" >"$state/server.env"

    local password
    password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
    {
        cat "$schema"
        echo "CREATE USER 'karvelin'@'127.0.0.1' IDENTIFIED BY '$password';"
        echo "GRANT ALL PRIVILEGES ON \`karvelin\`.* TO 'karvelin'@'127.0.0.1';"
        # The tests make schemas of their own beside the shop's.
        echo "GRANT ALL PRIVILEGES ON \`karvelin\\_%\`.* TO 'karvelin'@'127.0.0.1';"
    } | "$(mariadb_program mariadb)" --no-defaults --socket="$run_dir/sock" -u"$(id -un)"

    (
        umask 077
        cat >"$state/connection.ini" <<INI
host=127.0.0.1
port=$port
user=karvelin
password=$password
schema=karvelin
socket=$run_dir/sock
pid=$server_pid
INI
    )
}

# A restart as a shop's server has one: the connections end, the data stay,
# and the server gives its connection numbers out anew from the start.
restart_test_server() {
    # shellcheck disable=SC1091
    source "$state/server.env"
    local port
    port=$(sed -n 's/^port=//p' "$state/connection.ini")
    stop_server "$pid"
    start_server "$state/data" "$run_dir/sock" "$run_dir/pid" "$state/server.log" "$port" \
        --skip-log-bin --innodb-buffer-pool-size=64M \
        || { echo "test server did not start again" >&2; exit 1; }
    printf 'pid=%s\nrun_dir=%s\n' "$server_pid" "$run_dir" >"$state/server.env"
    sed -i "s/^pid=.*/pid=$server_pid/" "$state/connection.ini"
}

case "$command" in
    start) start_test_server "${3:-}" ;;
    restart) restart_test_server ;;
    stop) stop_test_server ;;
    *) echo "usage: $0 start STATE_DIR SCHEMA_SQL | restart STATE_DIR | stop STATE_DIR" >&2; exit 2 ;;
esac
