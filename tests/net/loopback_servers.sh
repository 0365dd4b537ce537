#!/usr/bin/env bash
# Starts and stops the real servers of the network tests: nginx serving a
# fixture folder over HTTP and over HTTPS (a certificate from a test CA made
# here with openssl, and three that must be refused: expired, for another
# host, from an unknown CA), a plain tinyproxy and a tinyproxy that demands
# basic authorization, all on free ports of 127.0.0.1, run as the current
# user with their configuration, pid and log files in a fresh temporary
# folder.
#   loopback_servers.sh start STATE_DIR   writes STATE_DIR/ports (name=port lines)
#                                         and STATE_DIR/ca.pem (the test CA)
#   loopback_servers.sh stop STATE_DIR    stops them and removes the folder
# ctest runs it as the fixture of the tests that need the servers, so that
# the same tests work natively and under Wine.
set -euo pipefail

action=${1:?start or stop}
state=${2:?state folder}

proxyUser=lumaterra
proxyPassword=tunnel-secret

fail() {
    echo "loopback_servers.sh: $*" >&2
    exit 1
}

# True when something accepts connections on the port.
listening() {
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# Waits up to 5 seconds for a port to accept connections.
waitListening() {
    for _ in $(seq 50); do
        listening "$1" && return 0
        sleep 0.1
    done
    return 1
}

# A free port not among the ones given.
freePort() {
    for _ in $(seq 50); do
        local port=$((20000 + RANDOM % 40000))
        case " $* " in *" $port "*) continue ;; esac
        listening "$port" || { echo "$port"; return 0; }
    done
    fail "no free port found on 127.0.0.1"
}

# The test CA, a second CA nobody trusts, and the server certificates:
# "good" for 127.0.0.1 and localhost, "expired" (valid until yesterday),
# "wronghost" for another name only, "unknownca" from the second CA.
makeCertificates() {
    local dir=$1
    cat >"$dir/ca.ext" <<EXT
basicConstraints=critical,CA:TRUE
keyUsage=critical,keyCertSign,cRLSign
subjectKeyIdentifier=hash
EXT
    for ca in ca otherca; do
        openssl req -x509 -newkey rsa:2048 -nodes -sha256 -days 30 -keyout "$dir/$ca.key" -out "$dir/$ca.pem" \
            -subj "/CN=Lumaterra test $ca" -addext "basicConstraints=critical,CA:TRUE" \
            -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
    done
    sign() {
        local name=$1 ca=$2 names=$3 days=$4
        cat >"$dir/$name.ext" <<EXT
basicConstraints=CA:FALSE
keyUsage=critical,digitalSignature,keyEncipherment
extendedKeyUsage=serverAuth
subjectAltName=$names
EXT
        openssl req -newkey rsa:2048 -nodes -sha256 -keyout "$dir/$name.key" -out "$dir/$name.csr" \
            -subj "/CN=lumaterra $name" 2>/dev/null
        openssl x509 -req -sha256 -in "$dir/$name.csr" -CA "$dir/$ca.pem" -CAkey "$dir/$ca.key" \
            -CAcreateserial -days "$days" -extfile "$dir/$name.ext" -out "$dir/$name.pem" 2>/dev/null
    }
    sign good ca "IP:127.0.0.1,DNS:localhost" 30
    sign expired ca "IP:127.0.0.1,DNS:localhost" -1
    sign wronghost ca "DNS:wrong.example" 30
    sign unknownca otherca "IP:127.0.0.1,DNS:localhost" 30
}

# Asks every server to end at once, then waits up to 5 seconds for all of
# them before forcing the ones still there.
stopAll() {
    [ -f "$state/temp" ] || return 0
    local temp pids=()
    temp=$(cat "$state/temp")
    for file in "$temp"/*.pid; do
        [ -s "$file" ] && pids+=("$(cat "$file")")
    done
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for _ in $(seq 50); do
        local left=0
        for pid in "${pids[@]}"; do
            kill -0 "$pid" 2>/dev/null && left=1
        done
        [ "$left" = 0 ] && break
        sleep 0.1
    done
    for pid in "${pids[@]}"; do
        kill -9 "$pid" 2>/dev/null || true
    done
    case "$temp" in /tmp/lumaterra-servers.*) rm -rf "$temp" ;; esac
    rm -f "$state/temp" "$state/ports" "$state/ca.pem"
}

writeFixtures() {
    local www=$1
    mkdir -p "$www/Download"
    printf 'Hello from nginx\n' >"$www/hello.txt"
    # 200,000 bytes of a repeated 20-byte line: many pieces, known content.
    { yes 'lumaterra 012345678' || true; } | head -c 200000 >"$www/Download/clouds1.dat"
    # Bytes that are not cloud data under the satellite file's name.
    head -c 5000 /dev/urandom >"$www/Download/clouds2.dat"
}

# One HTTPS server of the nginx configuration.
secureServer() {
    local temp=$1 port=$2 certificate=$3 plainPort=$4
    cat <<CONF
    server {
        listen 127.0.0.1:$port ssl;
        ssl_certificate $temp/certs/$certificate.pem;
        ssl_certificate_key $temp/certs/$certificate.key;
        root $temp/www;
        location = /to-http { return 302 http://127.0.0.1:$plainPort/hello.txt; }
    }
CONF
}

startNginx() {
    local temp=$1 port=$2
    local https expired wronghost unknownca
    https=$(freePort "$port")
    expired=$(freePort "$port" "$https")
    wronghost=$(freePort "$port" "$https" "$expired")
    unknownca=$(freePort "$port" "$https" "$expired" "$wronghost")
    echo "https=$https expired=$expired wronghost=$wronghost unknownca=$unknownca" >"$temp/secure-ports"
    cat >"$temp/nginx.conf" <<CONF
daemon on;
master_process off;
pid $temp/nginx.pid;
error_log $temp/nginx-error.log;
events { worker_connections 64; }
http {
    access_log $temp/nginx-access.log;
    client_body_temp_path $temp/nginx-body;
    proxy_temp_path $temp/nginx-proxy;
    fastcgi_temp_path $temp/nginx-fastcgi;
    uwsgi_temp_path $temp/nginx-uwsgi;
    scgi_temp_path $temp/nginx-scgi;
    default_type application/octet-stream;
    server {
        listen 127.0.0.1:$port;
        root $temp/www;
        location = /moved { return 302 http://127.0.0.1/hello.txt; }
        location = /to-https { return 302 https://127.0.0.1:$https/hello.txt; }
    }
$(secureServer "$temp" "$https" good "$port")
$(secureServer "$temp" "$expired" expired "$port")
$(secureServer "$temp" "$wronghost" wronghost "$port")
$(secureServer "$temp" "$unknownca" unknownca "$port")
}
CONF
    nginx -p "$temp" -c "$temp/nginx.conf" -e "$temp/nginx-error.log" 2>>"$temp/nginx-error.log" ||
        { cat "$temp/nginx-error.log" >&2; return 1; }
    waitListening "$port" && waitListening "$https" && waitListening "$unknownca"
}

startTinyproxy() {
    local temp=$1 name=$2 port=$3 nginxPort=$4 auth=$5
    {
        echo "Listen 127.0.0.1"
        echo "Port $port"
        echo "Allow 127.0.0.1"
        echo "Timeout 30"
        echo "MaxClients 16"
        echo "PidFile \"$temp/$name.pid\""
        echo "LogFile \"$temp/$name.log\""
        echo "LogLevel Info"
        for connectPort in $nginxPort; do
            echo "ConnectPort $connectPort"
        done
        echo "DisableViaHeader Yes"
        [ "$(id -u)" = 0 ] && echo "User root" && echo "Group root"
        [ -n "$auth" ] && echo "BasicAuth $auth"
    } >"$temp/$name.conf"
    tinyproxy -c "$temp/$name.conf" 2>>"$temp/$name.log" || { cat "$temp/$name.log" >&2; return 1; }
    waitListening "$port"
}

# Starts one server on a fresh free port, trying again when another program
# took the port in between; prints the port.
startOnFreePort() {
    for _ in 1 2 3 4 5; do
        local port
        port=$(freePort)
        if "$@" "$port" >/dev/null; then
            echo "$port"
            return 0
        fi
    done
    return 1
}

start() {
    command -v nginx >/dev/null || fail "nginx is not installed (scripts/setup installs it)"
    command -v tinyproxy >/dev/null || fail "tinyproxy is not installed (scripts/setup installs it)"
    stopAll
    mkdir -p "$state"
    local temp
    temp=$(mktemp -d /tmp/lumaterra-servers.XXXXXX)
    echo "$temp" >"$state/temp"
    writeFixtures "$temp/www"
    command -v openssl >/dev/null || fail "openssl is not installed (scripts/setup installs it)"
    mkdir -p "$temp/certs"
    makeCertificates "$temp/certs" || fail "the test certificates cannot be made (see $temp/certs)"
    cp "$temp/certs/ca.pem" "$state/ca.pem"

    local nginxPort proxyPort authProxyPort
    nginxPort=$(startOnFreePort startNginx "$temp") || fail "nginx did not start (see $temp)"
    local https expired wronghost unknownca
    eval "$(cat "$temp/secure-ports")"
    local connectPorts="$nginxPort $https $expired $wronghost $unknownca"
    proxyPort=$(startOnFreePort startTinyproxyOn "$temp" proxy "$connectPorts" "") ||
        fail "tinyproxy did not start (see $temp)"
    authProxyPort=$(startOnFreePort startTinyproxyOn "$temp" authproxy "$connectPorts" "$proxyUser $proxyPassword") ||
        fail "tinyproxy with authorization did not start (see $temp)"
    {
        echo "nginx=$nginxPort"
        echo "https=$https"
        echo "expired=$expired"
        echo "wronghost=$wronghost"
        echo "unknownca=$unknownca"
        echo "proxy=$proxyPort"
        echo "authproxy=$authProxyPort"
        echo "proxyuser=$proxyUser"
        echo "proxypassword=$proxyPassword"
    } >"$state/ports"
    echo "nginx on $nginxPort, tinyproxy on $proxyPort and $authProxyPort (with authorization)"
}

# Argument order for startOnFreePort: the port comes last.
startTinyproxyOn() {
    startTinyproxy "$1" "$2" "$5" "$3" "$4"
}

case "$action" in
start) start ;;
stop) stopAll ;;
*) fail "unknown action $action" ;;
esac
