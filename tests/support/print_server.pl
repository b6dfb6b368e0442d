#!/usr/bin/perl
# A print server that misbehaves, on 127.0.0.1 (for the tests of the time limits and of the
# answers that are not as asked):
#   perl print_server.pl KIND PORTFILE
# writes its port to PORTFILE, and every connection ("connect") and every byte it receives to
# PORTFILE.log. KIND:
#   silent       accepts every connection and never answers;
#   stalled      listens with a backlog of 0 and holds the one slot with a connection of its
#                own, so that no connect is ever accepted;
#   redirect301, redirect302, redirect303, redirect307, credentials (401 with
#   WWW-Authenticate: Basic), forbidden (403), upgrade (426), failing (500): answers each
#                request with that HTTP status and closes the connection, as web servers do;
#   garbage      answers each request with a line that is not HTTP and keeps the connection.
use strict;
use warnings;
use IO::Select;
use IO::Socket::INET;

my ($kind, $file) = @ARGV;
my $listener = IO::Socket::INET->new(LocalAddr => "127.0.0.1", LocalPort => 0,
                                     Listen => $kind eq "stalled" ? 0 : 64, ReuseAddr => 1)
  or die "listen: $!";
my $port = $listener->sockport;
my $here = "http://127.0.0.1:$port/";
my %answers = (
  redirect301 => "301 Moved Permanently\r\nLocation: $here",
  redirect302 => "302 Found\r\nLocation: $here",
  redirect303 => "303 See Other\r\nLocation: $here",
  redirect307 => "307 Temporary Redirect\r\nLocation: $here",
  credentials => "401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"CUPS\"",
  forbidden   => "403 Forbidden",
  upgrade     => "426 Upgrade Required\r\nUpgrade: TLS/1.2, HTTP/1.1\r\nConnection: Upgrade",
  failing     => "500 Internal Server Error",
);
die "unknown kind $kind" unless $kind =~ /^(silent|stalled|garbage)$/ || $answers{$kind};

my @held;
push @held, IO::Socket::INET->new(PeerAddr => "127.0.0.1", PeerPort => $port)
  if $kind eq "stalled";
open my $log, ">>", "$file.log" or die "log: $!";
$log->autoflush(1);
open my $out, ">", "$file.new" or die "port file: $!";
print $out "$port\n";
close $out;
rename "$file.new", $file;
if ($kind eq "stalled") { sleep 1000 while 1; }

my $select = IO::Select->new($listener);
my (%received, %answered);
while (1) {
  for my $socket ($select->can_read) {
    if ($socket == $listener) {
      my $client = $listener->accept or next;
      print $log "connect\n";
      if ($kind eq "silent") { push @held, $client; next; }
      $select->add($client);
      $received{$client} = "";
      next;
    }
    my $count = sysread($socket, my $bytes, 65536);
    if (!$count) {
      $select->remove($socket);
      delete $received{$socket};
      delete $answered{$socket};
      close $socket;
      next;
    }
    print $log $bytes;
    $received{$socket} .= $bytes;
    # One answer a request, once its header has come.
    next if $answered{$socket} || $received{$socket} !~ /\r\n\r\n/;
    $answered{$socket} = 1;
    if ($kind eq "garbage") {
      syswrite $socket, "SSH-2.0-OpenSSH_9.2p1 Debian-2\r\n";
      next;
    }
    syswrite $socket, "HTTP/1.1 $answers{$kind}\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    # A lingering close, as web servers make it: the rest of the request is still read (until
    # the client closes), so that closing with it unread does not reset the connection before
    # the answer is read.
    shutdown $socket, 1;
  }
}
