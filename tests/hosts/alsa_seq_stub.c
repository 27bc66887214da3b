/* Lets a host whose engine insists on the ALSA sequencer (Qtractor) start on a machine without
 * /dev/snd/seq, such as a container or CI runner: preloaded, it answers every sequencer call that
 * takes the sequencer handle as an empty sequencer would (no clients, no ports, no events). Calls on
 * the info structures go on to alsa-lib. Used by hand only, for the screenshots in docs/hosts:
 *   gcc -shared -fPIC -O2 -o alsa_seq_stub.so tests/hosts/alsa_seq_stub.c
 *   LD_PRELOAD=$PWD/alsa_seq_stub.so qtractor
 * Each stub takes the sequencer call's leading arguments as pointers; extra ones are ignored. */
#include <errno.h>
#include <unistd.h>

static char fakeSequencer;

int snd_seq_open (void** handle, const char* name, int streams, int mode)
{
    (void) name; (void) streams; (void) mode;
    *handle = &fakeSequencer;
    return 0;
}

int snd_seq_client_id (void* seq) { (void) seq; return 128; }
int snd_seq_close (void* seq) { (void) seq; return 0; }
int snd_seq_set_client_name (void* seq, const char* name) { (void) seq; (void) name; return 0; }

/* Ports and queues are created and freed as if they existed. */
int snd_seq_create_simple_port (void* seq, const char* name, unsigned caps, unsigned type) { (void) seq; (void) name; (void) caps; (void) type; return 0; }
int snd_seq_delete_simple_port (void* seq, int port) { (void) seq; (void) port; return 0; }
int snd_seq_alloc_queue (void* seq) { (void) seq; return 0; }
int snd_seq_free_queue (void* seq, int q) { (void) seq; (void) q; return 0; }

#define SEQ_OK(name) int name (void* seq, void* a, void* b, void* c) { (void) seq; (void) a; (void) b; (void) c; return 0; }
SEQ_OK (snd_seq_control_queue)
SEQ_OK (snd_seq_drain_output)
SEQ_OK (snd_seq_drop_input)
SEQ_OK (snd_seq_drop_output)
SEQ_OK (snd_seq_event_output)
SEQ_OK (snd_seq_event_output_direct)
SEQ_OK (snd_seq_event_input_pending)
SEQ_OK (snd_seq_get_queue_status)
SEQ_OK (snd_seq_get_queue_tempo)
SEQ_OK (snd_seq_set_queue_tempo)
SEQ_OK (snd_seq_set_queue_timer)
SEQ_OK (snd_seq_set_port_info)
SEQ_OK (snd_seq_subscribe_port)
SEQ_OK (snd_seq_unsubscribe_port)
SEQ_OK (snd_seq_remove_events)
SEQ_OK (snd_seq_poll_descriptors_count)
SEQ_OK (snd_seq_poll_descriptors)

/* Nothing to list or look up. */
#define SEQ_NONE(name) int name (void* seq, void* a, void* b, void* c) { (void) seq; (void) a; (void) b; (void) c; return -ENOENT; }
SEQ_NONE (snd_seq_query_next_client)
SEQ_NONE (snd_seq_query_next_port)
SEQ_NONE (snd_seq_query_port_subscribers)
SEQ_NONE (snd_seq_get_any_client_info)
SEQ_NONE (snd_seq_get_any_port_info)
SEQ_NONE (snd_seq_get_port_info)

/* No events ever arrive; a reader thread waits a little each time instead of spinning. */
int snd_seq_event_input (void* seq, void** event)
{
    (void) seq;
    *event = 0;
    usleep (100000);
    return -EAGAIN;
}
