// nfse/nfse_notas_fiscais.h — the NFS-e component's note list (TNotasFiscais) and one note of it
// (TNotaFiscal): the note in memory (TNFSe) with its texts — the RPS XML the provider generated,
// the NFS-e XML the municipality returned and, for providers that return one, the mirror XML —
// and the files it was saved to. Everything that depends on the layout (writing and reading XML
// and the INI form) goes through the component's current provider; printing through its linked
// DANFSe; mailing through its linked mail component.
//
// The list loads one document (file, stream, text), a batch of returned NFS-e (split into its
// notes by the element names municipalities use) or the INI form, finds notes by RPS number, by
// NFS-e number or by provider CNPJ/series/RPS (a search sorts the list in its own order, so the
// list order changes), and saves every note's NFS-e XML.
//
// Texts are carried as the UTF-8 bytes they came in: loading and streaming never re-encode them.
// File names built from note numbers (which a municipality returns) keep only letters, digits,
// "_", "." and "-", so a number cannot lead a file out of its folder.
#pragma once
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/base.h"
#include "nfse/codes/nfse_conversao.h"
#include "nfse/nfse_dono_notas.h"
#include "platform/rtl/string_list.h"

namespace orvo::nfse {

struct TNFSe;
class TConfiguracoesNFSe;
class IOrvoNFSeXProvider;
class TOrvoNFSeXDANFSeClass;

// What names the RPS a note was sent as: its identification (number, series, type) and its
// issuer (CNPJ/CPF digits and municipal registration).
struct TRpsEnviado {
  std::string Numero;
  std::string Serie;
  TTipoRPS Tipo = TTipoRPS::trRPS;
  std::string CnpjCpf;
  std::string InscricaoMunicipal;
};

// Whether the city issued the note: it holds its NFS-e number and its verification code or key.
// Before that the note holds the RPS only, and nothing may be kept or shown as an NFS-e.
bool NotaEmitida(const TNFSe& ANFSe);

// The RPS identification and issuer of a note about to be sent: the note's own issuer, else the
// configured one.
TRpsEnviado RpsEnviadoDaNota(const TNFSe& ANFSe, const std::string& ACnpjEmitente, const std::string& AIMEmitente);

// Empty when the note a city returned is the NFS-e of the RPS sent: the RPS number (as a number
// where both are digits), series, type and issuer it names are those sent. What the reply does not
// name (a city that returns no series, no issuer) is not held against it. The issuer is also the
// one its national key or DPS id holds (a DPS the provider issued). Otherwise the RPS and issuer
// the note names, for the caller's message ("RPS 9999, série 1, tipo 1 do prestador ...").
std::string OutroRpsDaNota(const TNFSe& ANFSe, const TRpsEnviado& AEnviado);

// Two note numbers name one note when written alike (blanks around them aside) or when both are
// numbers that differ only in leading zeros; an empty number names none.
bool MesmoNumeroDeNota(std::string_view A, std::string_view B);

// "RPS <número>, série <série>, tipo <tipo>" as the messages name an RPS.
std::string DescreverRps(const std::string& ANumero, const std::string& ASerie, TTipoRPS ATipo);

class TNotaFiscal {
 public:
  // The owner must be the NFS-e component: "AOwner deve ser do tipo TOrvoNFSeX" otherwise.
  explicit TNotaFiscal(foundation::TOrvoComponent* AOwner);
  // A note of the list's owner.
  explicit TNotaFiscal(IDonoNotasNFSe& ADono);
  ~TNotaFiscal();
  TNotaFiscal(const TNotaFiscal&) = delete;
  TNotaFiscal& operator=(const TNotaFiscal&) = delete;

  TNFSe& NFSe() { return *FNFSe; }
  const TNFSe& NFSe() const { return *FNFSe; }

  // ---- Texts ------------------------------------------------------------------------------
  // The RPS XML as last generated.
  std::string XmlRps;
  // The NFS-e XML, declaring UTF-8 (a text that does not gets the UTF-8 declaration in place
  // of any other); empty when there is none.
  std::string XmlNfse() const;
  // Reads the text into the note through the provider, then keeps the text as it was given.
  void SetXmlNfse(const std::string& AValue);
  // The mirror XML of the providers that return one.
  std::string XmlEspelho;
  // The file of the saved NFS-e and of the saved RPS.
  std::string NomeArq;
  std::string NomeArqRps;
  // The file the note's name already held for another note when it was saved (it went beside
  // it); empty when it took its own name.
  std::string NomeArqDeOutraNota;
  // The RPS file of the note already issued for this RPS when this send's RPS went beside it
  // (into NomeArqRps); empty when the RPS took its own name.
  std::string NomeArqRpsDeNotaEmitida;
  // The municipality confirmed the note.
  bool Confirmada = false;
  // The alerts of the last XML generation, one a line.
  const std::string& Alertas() const { return FAlertas; }

  // ---- Conversions through the provider (each raises "Nenhum provedor selecionado" without one)
  // The note in the provider's layout into XmlRps (and its alerts); returns XmlRps.
  std::string GerarXML();
  // Reads the text into the note; the cleaned text goes into XmlNfse, XmlEspelho or XmlRps by
  // what the provider recognised. The provider's result.
  bool LerXML(const std::string& AXML);
  // Fills the note from the INI form (a text or the name of an INI file).
  bool LerArqIni(const std::string& AIniString);
  // The note as the INI form.
  std::string GerarNFSeIni();

  // ---- Files, stream, printing and mail -----------------------------------------------------
  // txmlNFSe: XmlNfse under NomeArquivo (".xml" added when it has no extension) or the note's
  // identifier + "-nfse.xml", in PathArquivo or the save folder; any other kind: XmlRps under
  // CalcularNomeArquivoCompleto. XmlRps is generated first when empty. The component's save
  // result.
  bool GravarXML(const std::string& NomeArquivo = "", const std::string& PathArquivo = "",
                 TtpXML aTipo = TtpXML::txmlNFSe);
  // XmlNfse (taken from XmlRps when empty, XmlRps generated first when empty) into the stream,
  // which is emptied first; true.
  bool GravarStream(std::string& AStream);
  // The RPS file: NomeArquivo or the RPS's name (the component's NomeArquivoRps: issuer,
  // municipality, number and series) + "-rps.xml" (an empty name raises
  // "ID Inválido. Impossível Salvar XML"), in PathArquivo or the RPS folder of the emission date
  // (EmissaoPathNFSe) or today and of the provider's CNPJ/CPF and state registration.
  std::string CalcularNomeArquivoCompleto(const std::string& NomeArquivo = "", const std::string& PathArquivo = "");
  // Through the linked DANFSe ("Componente DANFSE não associado." without one).
  void Imprimir();
  void ImprimirPDF();
  bool ImprimirPDF(std::string& AStream);
  // Mails the NFS-e XML (named by the note's identifier + "-nfse.xml"), with the DANFSe PDF when
  // asked and a DANFSe is linked; the PDF goes afterwards unless ManterPDFSalvo, also when
  // sending failed. "Componente OrvoMail não associado" without a mail component.
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto, const rtl::TStringList* sMensagem = nullptr,
                   bool EnviaPDF = true, const rtl::TStringList* sCC = nullptr,
                   const rtl::TStringList* Anexos = nullptr, const rtl::TStringList* sReplyTo = nullptr,
                   bool ManterPDFSalvo = true, const rtl::TStringList* sBCC = nullptr);

 private:
  IOrvoNFSeXProvider& Provedor() const;
  void VerificarDANFSE() const;
  // The linked DANFSe with the configured provider and, with AComAmbiente, the environment.
  TOrvoNFSeXDANFSeClass& DANFSEPreparado(bool AComAmbiente) const;
  // The name of the note's files (TOrvoNFSeX::NomeArquivoNota).
  std::string IdentificadorDeArquivo() const;

  IDonoNotasNFSe* FOwner;
  std::unique_ptr<TNFSe> FNFSe;
  std::string FXmlNfse;
  std::string FAlertas;
};

class TNotasFiscais {
 public:
  // The owner must be the NFS-e component: "AOwner deve ser do tipo TOrvoNFSeX" otherwise.
  explicit TNotasFiscais(foundation::TOrvoComponent* AOwner);
  ~TNotasFiscais();
  TNotasFiscais(const TNotasFiscais&) = delete;
  TNotasFiscais& operator=(const TNotasFiscais&) = delete;

  IDonoNotasNFSe& Owner() const { return *FOwner; }
  TConfiguracoesNFSe& Configuracoes() const;
  const char* NamePath() const { return "NotaFiscal"; }

  std::string NumeroLote;
  bool Transacao = false;
  // The batch before and after signing.
  std::string XMLLoteOriginal;
  std::string XMLLoteAssinado;
  const std::string& Alertas() const { return FAlertas; }

  int Count() const { return FItens.Count(); }
  // An index outside the list raises the list's range error.
  TNotaFiscal* Items(int Index) const { return FItens.Items(Index); }
  TNotaFiscal* operator[](int Index) const { return FItens.Items(Index); }
  // A new note of the component, appended.
  TNotaFiscal* New();
  int Add(std::unique_ptr<TNotaFiscal> ANota) { return FItens.Add(std::move(ANota)); }
  void Insert(int Index, std::unique_ptr<TNotaFiscal> ANota) { FItens.Insert(Index, std::move(ANota)); }
  void Delete(int Index) { FItens.Delete(Index); }
  void Clear() { FItens.Clear(); }

  // GerarXML of every note in order.
  void GerarNFSe();
  // The first note's INI form; empty for an empty list.
  std::string GerarIni();

  // Every note through the linked DANFSe ("Componente DANFSE não associado." without one), its
  // provider and environment (Producao) the configured ones, as a note's printing sets them.
  void Imprimir();
  void ImprimirPDF();
  bool ImprimirPDF(std::string& AStream);

  // The note or none. The RPS searches sort the list in their own order first (unless it already
  // is): by RPS number as an integer (a text that is no number counting as 0), or by the
  // provider's CNPJ/CPF (14), RPS series (5) and RPS number (15) padded with "0" on the left and
  // compared as text. The NFS-e search leaves the list's order alone: the first note whose NFS-e
  // number is the same 64-bit integer (no number counting as 0).
  TNotaFiscal* FindByRps(const std::string& ANumRPS);
  TNotaFiscal* FindByNFSe(const std::string& ANumNFSe);
  TNotaFiscal* FindByCnpjCpfSerieRps(const std::string& CnpjCpf, const std::string& Serie,
                                     const std::string& ANumRPS);

  // One document each (a missing file raises "Arquivo: <name> não encontrado."); true when the
  // list is not empty afterwards. The file path goes into NomeArqRps when it holds "-rps.xml",
  // else into NomeArq. A document that holds no note (no RPS, DPS or NFS-e number, key or id
  // read from it: a whole batch, a reply) raises EOrvoNFSeException naming its root element and
  // adds nothing.
  bool LoadFromFile(const std::string& CaminhoArquivo, bool AGerarNFSe = false);
  bool LoadFromStream(std::istream& AStream, bool AGerarNFSe = false);
  bool LoadFromString(const std::string& AXMLString, bool AGerarNFSe = false);
  bool LoadFromIni(const std::string& AIniString);
  // The file as one document, its XML generated again; a note gets the path as NomeArqRps when
  // it holds "-rps.xml", else its identifier + "-nfse.xml" as NomeArq.
  bool LoadFromLoteNfse(const std::string& CaminhoArquivo);
  // A batch of returned NFS-e split into its notes; the result of the last note loaded (false
  // when no note was found).
  bool LoadFromLoteNfseStream(std::istream& AStream);
  bool LoadFromLoteNfseString(const std::string& AXMLString);

  // Every note's NFS-e XML under the name and folder of the argument, while each save succeeds;
  // the last result (true for an empty list).
  bool GravarXML(const std::string& PathNomeArquivo = "");

 private:
  enum class Ordem { Nenhuma, Rps, CnpjCpfSerieRps };
  void VerificarDANFSE() const;
  TOrvoNFSeXDANFSeClass& DANFSEPreparado() const;
  // Appends a note, fills it with Ler and takes it out again when Ler raises.
  template <class Ler>
  bool AdicionarLida(Ler ler);
  template <class Comparar>
  TNotaFiscal* Procurar(Ordem AOrdem, const TNotaFiscal& AChave, Comparar AComparar);

  IDonoNotasNFSe* FOwner;
  foundation::TOrvoObjectList<TNotaFiscal> FItens;
  Ordem FOrdem = Ordem::Nenhuma;
  std::string FAlertas;
};

}  // namespace orvo::nfse
