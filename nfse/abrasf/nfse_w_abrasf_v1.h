// nfse/abrasf/nfse_w_abrasf_v1.h — the writer of the ABRASF 1.00 RPS: the element "Rps" holding
// "InfRps" and everything under it.
//
// About thirty-five municipal writers derive from this class. Each one changes the option
// properties below in its own AjustarOpcoesGravacao (after calling this class's) and, where its
// municipality departs further from the layout, overrides the hooks, declared in slot order. Every
// option is a public field and every hook a public virtual, so a subclass reaches all of them.
//
// An occurrence option (NrOcorr...) takes -1 (never written), 0 (written only when not empty) or
// 1 (always written; an empty text or date gives an empty element and an alert, a number is
// written even when zero). Field problems never stop the writer: they become lines of
// ListaDeAlertas.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "nfse/abrasf/nfse_w_abrasf_campos.h"
#include "nfse/xml/nfse_xml_writer.h"

namespace orvo::nfse {

class TNFSeW_ABRASFv1 : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;

  // The RPS of the note as the document root; true. Sets NFSe->InfID.ID to the "Rps_" form and,
  // with a description format, rebuilds the description from the service items.
  bool GerarXml() override;
  // The base's set-up, then this layout's occurrences and switches.
  void AjustarOpcoesGravacao() override;

  // ---- Occurrence options: 0 after the set-up ------------------------------------------------
  int32_t NrOcorrComplTomador = 0, NrOcorrFoneTomador = 0, NrOcorrEmailTomador = 0, NrOcorrOutrasRet = 0,
          NrOcorrAliquota = 0, NrOcorrValorPis = 0, NrOcorrValorCofins = 0, NrOcorrValorInss = 0,
          NrOcorrValorIr = 0, NrOcorrValorCsll = 0, NrOcorrValorIss = 0, NrOcorrBaseCalc = 0,
          NrOcorrDescIncond = 0, NrOcorrDescCond = 0, NrOcorrValLiq = 0, NrOcorrCodigoCnae = 0,
          NrOcorrCodTribMun = 0, NrOcorrInscMunTomador = 0, NrOcorrCodigoPaisTomador = 0,
          NrOcorrValorDeducoes = 0, NrOcorrValorISSRetido_1 = 0, NrOcorrRegimeEspecialTributacao = 0;
  // ---- 1 after the set-up ------------------------------------------------------------------
  int32_t NrOcorrOptanteSN = 1, NrOcorrIncentCult = 1, NrOcorrStatus = 1, NrOcorrNaturezaOperacao = 1;
  // ---- -1 after the set-up -----------------------------------------------------------------
  int32_t NrOcorrValorISSRetido_2 = -1, NrOcorrValorTotalRecebido = -1, NrOcorrInscEstTomador = -1,
          NrOcorrOutrasInformacoes = -1, NrOcorrInformacoesComplemetares = -1;
  // ---- Switches ----------------------------------------------------------------------------
  // An empty "Tomador" element when the taker has no data (instead of none).
  bool GerarTagTomadorMesmoVazia = false;
  // GravarEvento is called right after "ConstrucaoCivil".
  bool GerarAtividadeEventoAposConstrucaoCivil = false;
  // The construction work group's element: the layout's "ConstrucaoCivil", or "ContrucaoCivil"
  // where the city's schema spells it so (the ABRASF 1.00 model's own spelling).
  std::string TagConstrucaoCivil = "ConstrucaoCivil";
  // The default namespace of the message the RPS goes in, where it is not the RPS's own: declared
  // on the RPS too, so that the RPS's signature, made before the RPS is put in the message, covers
  // the namespaces it has in scope there. Empty: none.
  std::string NameSpaceDaMensagem;
  // The options the note itself decides (a rate written only for a Simples Nacional provider, a
  // country code only for a taker abroad): a city's row sets it, and GerarXml calls it first, on
  // every note; none here.
  void (*OpcoesDaNota)(TNFSeW_ABRASFv1& AEscritor) = nullptr;

  // ---- The groups' fields ---------------------------------------------------------------------
  // The layout's lists (nfse_w_abrasf_campos.h), copied when the writer is made and again at the
  // start of this class's set-up (so a municipal writer edits them after calling it). Keys are the
  // tags, but "ValorIssRetido_2" (the later place of "ValorIssRetido"). The fields that are groups
  // write what their hooks answer: in "InfRps" every group ("IdentificacaoRps", "RpsSubstituido",
  // "Servico", "Prestador", "Tomador", "IntermediarioServico", "Destinatario", "Imovel",
  // "CondicaoPagamento", "ConstrucaoCivil", "Evento" (only with
  // GerarAtividadeEventoAposConstrucaoCivil), "Exportacao"); "Valores" and "ItensServico" in
  // "Servico"; "IdentificacaoTomador" (only with a document or a municipal registration),
  // "Endereco" and "Contato" in "Tomador"; "Cnpj" of "Prestador" and "CpfCnpj" of the taker's
  // identification (only when filled) and of the intermediary write the document's own group.
  // "CodigoPais" of the address goes only for a taker abroad or with NrOcorrCodigoPaisTomador 1.
  using TCampo = TCampoDoGrupo<TNFSeW_ABRASFv1>;
  using TCampos = TListaDeCampos<TNFSeW_ABRASFv1>;
  TCampos CamposInfRps = ListaInfRps();
  TCampos CamposServico = ListaServico();
  TCampos CamposValores = ListaValores();
  TCampos CamposPrestador = ListaPrestador();
  TCampos CamposTomador = ListaTomador();
  TCampos CamposIdentificacaoTomador = ListaIdentificacaoTomador();
  TCampos CamposEndereco = ListaEndereco();  // the taker's
  TCampos CamposContato = ListaContato();    // the taker's
  TCampos CamposIntermediario = ListaIntermediario();
  TCampos CamposConstrucaoCivil = ListaConstrucaoCivil();

  // The document cleared and given its root, the "Rps" element with the namespaces it declares;
  // answers the root.
  dfe::TOrvoXmlNode* IniciarRps();

  // The model's text with the configured line-break text made the provider's.
  std::string ComQuebraDoProvedor(const std::string& ATexto);

  // ---- Hooks, in slot order --------------------------------------------------------------------
  virtual TNode GravarInfRps();
  virtual TNode GravarIdentificacaoRps();
  // "RpsSubstituido" when the replaced RPS has a number.
  virtual TNode GravarRpsSubstituido();
  virtual TNode GravarServico();
  virtual TNode GravarValores();
  // Appended last inside "Servico"; none here.
  virtual std::vector<TNode> GravarItensServico();
  virtual TNode GravarPrestador();
  // The taker group; nothing (or an empty "Tomador" with GerarTagTomadorMesmoVazia) when no
  // document, name, street, telephone or e-mail is filled.
  virtual TNode GravarTomador();
  virtual TNode GravarIdentificacaoTomador();
  // The taker's "Endereco"; nothing when street, number, district, municipality, state and CEP
  // are all empty.
  virtual TNode GravarEndereco();
  virtual TNode GravarContato();
  virtual TNode GravarIntermediario();
  virtual TNode GravarConstrucaoCivil();
  virtual TNode GravarEvento();
  virtual TNode GravarEnderecoEvento();
  virtual TNode GravarEndExtEvento();
  virtual TNode GravarCondicaoPagamento();
  virtual std::vector<TNode> GravarParcelas();
  virtual TNode GravarDestinatario();
  virtual TNode GravarImovel();
  virtual TNode GravarExportacao();

 private:
  // The layout's lists, made once.
  static const TCampos& ListaInfRps();
  static const TCampos& ListaServico();
  static const TCampos& ListaValores();
  static const TCampos& ListaPrestador();
  static const TCampos& ListaTomador();
  static const TCampos& ListaIdentificacaoTomador();
  static const TCampos& ListaEndereco();
  static const TCampos& ListaContato();
  static const TCampos& ListaIntermediario();
  static const TCampos& ListaConstrucaoCivil();
};

}  // namespace orvo::nfse
