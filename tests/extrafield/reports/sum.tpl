$(extension=txt)$(compute:sum=T:a+T:b)$(attribute:T:name) $(attribute:sum)
