// cte/messages/cte_env_evento.h — the CT-e event message (eventoCTe): the events to send, the
// writer of the message of the first of them, the name its file is saved under, and the other
// forms an event is loaded from: a stored event in XML and the INI text form.
//
// The writer never refuses an event: every size, presence, content and count finding becomes
// an alert in ListaDeAlertas and the element is written as it stands.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "cte/messages/cte_evento_class.h"
#include "dfe/xml/xml_writer.h"

namespace orvo::cte {

class TEventoCTe : public dfe::TOrvoXmlWriter {
 public:
  TEventoCTe();
  ~TEventoCTe() override;

  int64_t idLote = 0;  // used in some file names and by the send service
  TInfEventoCollection Evento;
  // The layout version ("4.00"): the root's versao and detEvento's versaoEvento.
  std::string Versao;
  // The CT-e version of Versao, set by every GerarXml (ve200 for a text it does not know).
  TVersaoCTe VersaoDF = TVersaoCTe::ve200;
  std::string XmlEnvio;  // the message written by the last GerarXml, without line breaks

  std::unique_ptr<dfe::TOrvoXmlWriterOptions> CriarOpcoes() override;
  // Writes the message of the first event into XmlEnvio, rebuilding its Id and the alert list;
  // the list's index error when there is no event. Always true.
  bool GerarXml() override;
  using dfe::TOrvoXmlWriter::ObterNomeArquivo;
  // The default file name of the type's request; EventoException for a type without one.
  std::string ObterNomeArquivo(TOrvoTipoEvento tpEvento);

  // ---- Other forms of an event ---------------------------------------------------------

  // Appends one element read from an event, a processed event or a reply; its XML is the
  // whole text. The element is appended also when the text does not read (then false); an
  // event field whose text is no value of its type or table raises EOrvoCTeException naming
  // it, and nothing is appended. LerXML raises "Arquivo: <path> não encontrado." for a
  // missing file.
  bool LerXML(const std::string& CaminhoArquivo);
  bool LerXMLFromString(const std::string& AXML);
  // Replaces the events with those of the INI text (or file): one event per section
  // EVENTO001, EVENTO002, ... up to the first without chCTe. Raises on an INI text that does
  // not load and on a date that does not read (the events read before stay). CCe has no
  // effect.
  bool LerFromIni(const std::string& AIniString, bool CCe = false);
};

}  // namespace orvo::cte
