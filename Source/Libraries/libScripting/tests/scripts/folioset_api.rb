# Counts how often the host loads it.
$api_loads = ($api_loads || 0) + 1
