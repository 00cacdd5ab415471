# Sourced by the benchmark scripts: serves a folder from Debian's nginx (nginx-light) on a free
# loopback port, for as long as the calling script runs.
#   make_bench_work <name>                     sets `work`, a fresh folder removed at exit
#   start_local_nginx <work folder> <path to wait for>
# Serves <work>/root, keeps its state in <work> and sets `port`; nginx is stopped at exit.

nginx=$(command -v nginx || echo /usr/sbin/nginx)
[ -x "$nginx" ] || { echo "needs nginx: apt-get install nginx-light" >&2; exit 2; }

nginx_pid=
work=
stop_bench_work() {
  [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null
  [ -n "$work" ] && rm -rf "$work"
  return 0
}
trap stop_bench_work EXIT

make_bench_work() {
  work=$(mktemp -d "${VIDFERRY_BENCH_DIR:-/tmp}/vidferry-$1-XXXXXX")
}

start_local_nginx() {
  local work=$1 probe=$2
  mkdir -p "$work/root" "$work/temp"
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  cat > "$work/nginx.conf" <<CONF
daemon off;
master_process off;
worker_processes 1;
pid $work/nginx.pid;
error_log $work/error.log;
events { worker_connections 64; }
http {
  access_log off;
  sendfile on;
  tcp_nopush on;
  default_type application/octet-stream;
  client_body_temp_path $work/temp;
  proxy_temp_path $work/temp;
  fastcgi_temp_path $work/temp;
  uwsgi_temp_path $work/temp;
  scgi_temp_path $work/temp;
  server {
    listen 127.0.0.1:$port default_server;
    server_name _;
    root $work/root;
  }
}
CONF
  "$nginx" -p "$work" -c "$work/nginx.conf" &
  nginx_pid=$!
  for _ in $(seq 100); do
    curl -s -o /dev/null --noproxy '*' -r 0-0 "http://127.0.0.1:$port$probe" && return 0
    sleep 0.05
  done
  echo "nginx did not answer on port $port" >&2
  exit 1
}
