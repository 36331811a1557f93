#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The team's history with the real program and a real PostgreSQL server of the test's own: a
# stretch counted and paused reaches the server; with the server away, the next stretch is
# written locally and the program is killed before it could send it; with the server back, the
# next start sends it, once. The password comes from libpq's password file, never the settings
# file. The server's rows and their sum then agree with the local history's export. The server is
# set up with the manual's own SQL: the program sends into it as the role it connects as.
source "$(dirname "$0")/lib.sh"
bin=
for v in 15 16 17; do [ -x "/usr/lib/postgresql/$v/bin/initdb" ] && { bin=/usr/lib/postgresql/$v/bin; break; }; done
[ -n "$bin" ] || { echo "skip: no PostgreSQL server installed"; exit 77; }

# The cluster in a folder of the test's own, on a Unix socket only. PostgreSQL does not run as
# root: run as root, the server's folder and commands are the postgres user's.
pg=$WORK/pg
mkdir -m 700 "$pg"
printf 'postgres-pw\n' >"$pg/pw"
# The machine may have no German locale: the server speaks C.
as_pg=(env LC_ALL=C.UTF-8)
if [ "$(id -u)" = 0 ]; then
  chmod o+x "$WORK"
  chown -R postgres: "$pg"
  as_pg=(env LC_ALL=C.UTF-8 runuser -u postgres --)
fi
"${as_pg[@]}" "$bin/initdb" -D "$pg/data" -A scram-sha-256 --pwfile="$pg/pw" -U postgres --no-sync \
  --no-instructions >"$WORK/initdb.log" 2>&1 || fail "initdb: $(tail -n 3 "$WORK/initdb.log")"
server() { # start|stop
  "${as_pg[@]}" "$bin/pg_ctl" -D "$pg/data" -w -l "$pg/log" -m immediate \
    -o "-k $pg -c listen_addresses='' -c fsync=off" "$1" >/dev/null
}
PG_UP=0
stop_server() { [ $PG_UP = 1 ] && server stop; PG_UP=0; }
trap 'stop_server; cleanup' EXIT
server start || fail "the server did not start: $(tail -n 3 "$pg/log")"
PG_UP=1
sql() { PGPASSWORD=postgres-pw "$bin/psql" -h "$pg" -U postgres -d "${DB:-postgres}" -AtX -v ON_ERROR_STOP=1 -c "$1"; }
for statement in "CREATE ROLE tarvo_owner NOLOGIN" "CREATE ROLE tarvo_team NOLOGIN" \
  "CREATE ROLE anna LOGIN PASSWORD 'anna-pw' IN ROLE tarvo_team" "CREATE DATABASE tarvo" \
  "REVOKE CONNECT ON DATABASE tarvo FROM PUBLIC" "GRANT CONNECT ON DATABASE tarvo TO tarvo_team" \
  "GRANT CREATE ON DATABASE tarvo TO tarvo_owner"; do
  sql "$statement" >/dev/null
done
# The schema as the manual's set-up makes it, from its SET ROLE to its RESET ROLE.
manual=$(dirname "$0")/../../docs/index.html
setup=$(sed -n '/^SET ROLE tarvo_owner;$/,/^RESET ROLE;/p' "$manual" | sed 's#</pre>.*##')
[ -n "$setup" ] || fail "no set-up SQL in the manual"
DB=tarvo sql "$setup" >"$WORK/setup.log" 2>&1 || fail "the manual's set-up SQL: $(tail -n 3 "$WORK/setup.log")"
# The password where libpq looks for it, readable by its owner alone.
printf '*:*:*:anna:anna-pw\n' >"$WORK/pgpass"
chmod 600 "$WORK/pgpass"
export PGPASSFILE=$WORK/pgpass

start_display
dir=$WORK/tarvo
install_copy "$dir" "[Default]\nHourlyRate=3600\nBudget=500\nCountDown=1\nTimeReset=1\nTeamServer=postgresql://anna@localhost/tarvo?host=$pg\nTeamName=Anna\n"
start_tarvo "$dir"
wid=$(wait_window '^Tarvo$') || fail "no window"
server_rows() { DB=tarvo sql "SELECT count(*) FROM tarvo.runs" 2>/dev/null; }
schema_made() { [ -n "$(server_rows)" ]; }
schema_made || fail "the manual's SQL made no table tarvo.runs"

REMAIN=500
count_stretch "$dir" "$wid" "stretch 1"
rows_are() { [ "$(server_rows)" = "$1" ]; }
wait_for 10 rows_are 1 || fail "the first stretch did not reach the server: $(server_rows) rows"
pass "a stretch counted and paused reaches the team's server"

stop_server
count_stretch "$dir" "$wid" "stretch 2"
# The stretch is in the settings file (and the history with it); the server is away, so it is
# still to send. Killed now, nothing tells the server.
kill -9 "$TARVO_PID"
wait_exit "$TARVO_PID" 10
server start || fail "the server did not start again: $(tail -n 3 "$pg/log")"
PG_UP=1
rows_are 1 || fail "the server holds $(server_rows) rows before the next start, not 1"

start_tarvo "$dir"
wid=$(wait_window '^Tarvo$') || fail "no window after the kill"
wait_for 10 rows_are 2 || fail "the killed program's stretch did not reach the server at the next start: $(server_rows) rows"
pass "the stretch written before the kill reaches the server at the next start"

keys "$wid" ctrl+q
wait_exit "$TARVO_PID" 10; [ "$EXIT_CODE" = "0" ] || fail "Ctrl+Q gave $EXIT_CODE"
[ "$(DB=tarvo sql "SELECT count(DISTINCT id) FROM tarvo.runs JOIN tarvo.people USING (person)
                   WHERE person = 'anna' AND name = 'Anna'")" = 2 ] ||
  fail "the server's rows: $(DB=tarvo sql "SELECT id, person FROM tarvo.runs" | tr '\n' ' ')"
(cd "$dir" && env -u DISPLAY ./tarvo --export-csv "$WORK/verlauf.csv") 2>"$WORK/export.err" || fail "the export failed: $(cat "$WORK/export.err")"
local_rows=$(tail -n +2 "$WORK/verlauf.csv" | grep -c .)
[ "$local_rows" = 2 ] || fail "the local history holds $local_rows rows, not 2"
spent=$((500 - REMAIN))
# The server keeps money in ten-thousandths of a euro.
on_server=$(DB=tarvo sql "SELECT sum(money)::bigint FROM tarvo.runs")
[ "$on_server" = $((spent * 10000)) ] || fail "the server's rows add up to $on_server ten-thousandths, the meter counted $spent €"
grep -q 'anna-pw' "$dir/tarvo.ini" && fail "the password is in the settings file"
pass "two rows on the server, each once, adding up to the $spent € the meter counted; no password in the settings file"

# What the manual's schema enforces: a member writes no row in another's name and changes none.
as_anna() { PGPASSWORD=anna-pw "$bin/psql" -h "$pg" -U anna -d tarvo -AtX -v ON_ERROR_STOP=1 -c "$1" >/dev/null 2>&1; }
as_anna "INSERT INTO tarvo.runs(id, source, local_id, person, start_ms, end_ms, seconds, time_limit, count_down,
         rate, attendees, money, excess, note) VALUES ('x', 's', 1, 'postgres', 0, 1, 1, false, false, 0, 1, 1, false, '')" &&
  fail "a member wrote a row in another's name"
for change in "DELETE FROM tarvo.runs" "UPDATE tarvo.runs SET money = 0" "TRUNCATE tarvo.runs"; do
  as_anna "$change" && fail "a member could: $change"
done
[ "$(DB=tarvo sql "SELECT count(*), sum(money)::bigint FROM tarvo.runs")" = "2|$((spent * 10000))" ] ||
  fail "the server's rows changed: $(DB=tarvo sql "SELECT count(*), sum(money) FROM tarvo.runs")"
pass "the manual's schema refuses a row in another's name and any change of the rows"
echo "4 passed, 0 failed"
