# Items of the model: pipes by their A value, largest first, then valves by name.
$(extension=csv)Kind;Name;A;B
$(filter:population:Q)$(sort:T:name)$(repeat)valve;$(attribute:T:name);$(attribute:T:a);$(attribute:Q:y)
$(end-filter)
$(filter:population:P)$(sort-:T:a)$(compute:twice=T:a+T:a)$(repeat)pipe;$(attribute:T:name);$(attribute:twice'%03d');$(attribute:P:x)
$(end-filter)$(end-repeat)End of report
