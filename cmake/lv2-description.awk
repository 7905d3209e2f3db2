# Run over the dsp.ttl JUCE writes for the LV2 build, one statement (the
# lines up to a blank line) at a time.
#
# JUCE gives each discrete parameter's scale points normalised values (0 .. 1)
# while the parameter itself runs over its own range; the effect types run
# 0 .. 28, so their points are put back on the type numbers and marked as
# integers, and a host shows each type's name at its value.
#
# Hosts take a parameter's kind from its range type, not from its port
# properties: Ardour 7 makes a toggle only of an atom:Bool parameter and steps
# only an atom:Int one. So the switches are declared Bool and the effect types
# Int. The plug-in reads a patch:Set of any number type, so what a host sends
# in these types sets the values it always did.
function flush(    i, line, isParameter, isType, isSwitch) {
    isParameter = block[0] ~ /^plug:[a-z0-9_]+$/ && statement ~ /\ta lv2:Parameter ;/
    isType = isParameter && block[0] ~ /^plug:[a-z]+_fxslot1$/
    isSwitch = isParameter && statement ~ /lv2:portProperty lv2:enumeration , lv2:toggled/
    for (i = 0; i < n; ++i) {
        line = block[i]
        if (isType) {
            sub(/rdfs:range atom:Float/, "rdfs:range atom:Int", line)
            sub(/lv2:portProperty lv2:enumeration ;/, "lv2:portProperty lv2:enumeration , lv2:integer ;", line)
            if (match(line, /rdf:value [0-9.eE+-]+/)) {
                normalised = substr(line, RSTART + 10, RLENGTH - 10) + 0
                sub(/rdf:value [0-9.eE+-]+/, "rdf:value " int(normalised * 28 + 0.5), line)
            }
        }
        if (isSwitch)
            sub(/rdfs:range atom:Float/, "rdfs:range atom:Bool", line)
        print line > out
    }
    n = 0
    statement = ""
}
{ block[n++] = $0; statement = statement $0 "\n" }
/^$/ { flush() }
END { flush() }
