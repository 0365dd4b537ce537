# The lock that one installer at a time holds (scripts/setup while apt-get
# changes the machine's packages; the package test while its dpkg reads
# them): a file in the system's lock folder, made when the folder is not
# there yet, as on a machine whose /run was just mounted empty.
setup_lock_file() {
    local folder=/run/lock
    [ -d "$folder" ] || [ ! -d /var/lock ] || folder=/var/lock
    mkdir -p "$folder" && echo "$folder/lumaterra-setup.lock"
}
