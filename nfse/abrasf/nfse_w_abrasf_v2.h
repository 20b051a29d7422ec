// nfse/abrasf/nfse_w_abrasf_v2.h — the writer of the ABRASF 2.0x RPS: the element "Rps" holding
// the declaration of service "InfDeclaracaoPrestacaoServico" and everything under it.
//
// About ninety municipal writers derive from this class. Each one changes the option properties
// below in its own AjustarOpcoesGravacao (after calling this class's); where its municipality
// orders a group's fields otherwise, adds or drops one, it edits that group's field list (Campos...,
// nfse_w_abrasf_campos.h) there too; only a group whose layout really departs from the family's is
// written again by overriding its hook (declared in slot order). Every option and list is a public
// field and every hook a public virtual, so a subclass reaches all of them.
//
// An occurrence option (NrOcorr...) takes -1 (never written), 0 (written only when not empty) or
// 1 (always written; an empty text or date gives an empty element and an alert). Field problems
// never stop the writer: they become lines of ListaDeAlertas.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "nfse/abrasf/nfse_w_abrasf_campos.h"
#include "nfse/xml/nfse_xml_writer.h"

namespace orvo::nfse {

// The shortest decimal text of the number with "." as its separator ("0" for zero), whatever the
// program's number settings: the form an XML decimal takes.
std::string TextoDecimalComPonto(double AValor);

class TNFSeW_ABRASFv2 : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;

  // The RPS of the note as the document root; true. The layout version decides first, on every
  // call, GerarTagNifTomador, GerarEnderecoExterior and NrOcorrCodigoMunicInterm.
  bool GerarXml() override;
  // The base's set-up, then this layout's occurrences, switches, date formats and group names.
  void AjustarOpcoesGravacao() override;

  // ---- Switches and element names ----------------------------------------------------------
  bool GerarTagRps = true;
  bool GerarIDDeclaracao = true;
  bool GerarTagServicos = true;
  bool GerarTagNifTomador = false;
  bool GerarEnderecoExterior = false;
  bool GerarAtividadeEventoAposConstrucaoCivil = false;
  bool GerarAtividadeEventoAposIncentivoFiscal = false;
  // "CodigoNbs" right after the first "CodigoTributacaoMunicipio", with the code's digits only, in
  // place of its later place (after "CodigoServicoNacional", as written).
  bool GerarCodigoNbsAposTributacao = false;
  std::string TagTomador = "Tomador";
  std::string TagIntermediario = "Intermediario";
  // The digits of the service's and of the taker address's "CodigoPais" (the BACEN code): the
  // layout's 4; a city whose schema takes the code only at five ("01058") sets 5.
  int16_t TamanhoCodigoPais = 4;
  // The options the note itself decides (a rate written only for a Simples Nacional provider, a
  // country code only for a taker abroad): a city's row sets it, and GerarXml calls it first, on
  // every note; none here.
  void (*OpcoesDaNota)(TNFSeW_ABRASFv2& AEscritor) = nullptr;
  // An OpcoesDaNota several cities share: "ResponsavelRetencao" left out when the ISS is not
  // withheld, written when filled otherwise.
  static void ResponsavelSoComRetencao(TNFSeW_ABRASFv2& AEscritor);
  // Another: "Aliquota" always written for a Simples Nacional optant, else only when filled (the
  // set-up's 0).
  static void AliquotaSempreNoSimples(TNFSeW_ABRASFv2& AEscritor);
  // A city's own groups, written in the layout's places in place of the layout's (GravarEvento,
  // GravarEnderecoExterior): its row sets them; none here.
  TNode (*EventoDaCidade)(TNFSeW_ABRASFv2& AEscritor) = nullptr;
  TNode (*EnderecoExteriorDaCidade)(TNFSeW_ABRASFv2& AEscritor) = nullptr;
  // The namespace a city declares on "InfDeclaracaoPrestacaoServico" (ObterNameSpaceRps); none here.
  std::string_view NameSpaceRps;

  // ---- Occurrence options: 0 after the set-up ------------------------------------------------
  int32_t NrOcorrRazaoSocialInterm = 0, NrOcorrValorDeducoes = 0, NrOcorrRegimeEspecialTributacao = 0,
          NrOcorrValorIss = 0, NrOcorrAliquota = 0, NrOcorrDescIncond = 0, NrOcorrDescCond = 0,
          NrOcorrMunIncid = 0, NrOcorrInscEstInter = 0, NrOcorrOutrasRet = 0, NrOcorrCodigoCNAE = 0,
          NrOcorrEndereco = 0, NrOcorrCodigoPaisTomador = 0, NrOcorrUFTomador = 0, NrOcorrCepTomador = 0,
          NrOcorrCodTribMun_1 = 0, NrOcorrNumProcesso = 0, NrOcorrInscMunTomador = 0,
          NrOcorrCodigoPaisServico = 0, NrOcorrRespRetencao = 0, NrOcorrValorInss = 0, NrOcorrCodigoNBS = 0;
  // 0 from the object's creation: the set-up leaves them alone, so a municipal writer may set
  // them before or after calling the inherited set-up.
  int32_t NrOcorrComplTomador = 0, NrOcorrFoneTomador = 0, NrOcorrEmailTomador = 0, NrOcorrValorPis = 0,
          NrOcorrValorCofins = 0, NrOcorrValorIr = 0, NrOcorrValorCsll = 0;
  // ---- 1 after the set-up ------------------------------------------------------------------
  int32_t NrOcorrIssRetido = 1, NrOcorrOptanteSimplesNacional = 1, NrOcorrIncentCultural = 1,
          NrOcorrCompetencia = 1, NrOcorrSerieRPS = 1, NrOcorrTipoRPS = 1, NrOcorrDiscriminacao_1 = 1,
          NrOcorrExigibilidadeISS = 1, NrOcorrCodigoMunic_1 = 1, NrOcorrStatus = 1;
  // ---- -1 after the set-up -----------------------------------------------------------------
  int32_t NrOcorrCodTribMun_2 = -1, NrOcorrDiscriminacao_2 = -1, NrOcorrNaturezaOperacao = -1,
          NrOcorrIdCidade = -1, NrOcorrValorTotalRecebido = -1, NrOcorrInscEstTomador_1 = -1,
          NrOcorrInscEstTomador_2 = -1, NrOcorrOutrasInformacoes = -1, NrOcorrOutrasInformacoes_2 = -1,
          NrOcorrTipoNota = -1, NrOcorrSiglaUF = -1, NrOcorrEspDoc = -1, NrOcorrSerieTal = -1,
          NrOcorrFormaPag = -1, NrOcorrNumParcelas = -1, NrOcorrBaseCalcCRS = -1, NrOcorrIrrfInd = -1,
          NrOcorrRazaoSocialPrest = -1, NrOcorrPercCargaTrib = -1, NrOcorrValorCargaTrib = -1,
          NrOcorrPercCargaTribMun = -1, NrOcorrValorCargaTribMun = -1, NrOcorrPercCargaTribEst = -1,
          NrOcorrValorCargaTribEst = -1, NrOcorrInformacoesComplemetares = -1, NrOcorrValTotTrib = -1,
          NrOcorrTipoLogradouro = -1, NrOcorrLogradouro = -1, NrOcorrDDD = -1, NrOcorrTipoTelefone = -1,
          NrOcorrProducao = -1, NrOcorrAtualizaTomador = -1, NrOcorrCepTomador_2 = -1,
          NrOcorrTomadorExterior = -1, NrOcorrCodigoMunic_2 = -1, NrOcorrCodigoMunicInterm = -1, NrOcorrID = -1,
          NrOcorrToken = -1, NrOcorrSenha = -1, NrOcorrFraseSecreta = -1, NrOcorrAliquotaPis = -1,
          NrOcorrRetidoPis = -1, NrOcorrAliquotaCofins = -1, NrOcorrRetidoCofins = -1, NrOcorrAliquotaInss = -1,
          NrOcorrRetidoInss = -1, NrOcorrAliquotaIr = -1, NrOcorrRetidoIr = -1, NrOcorrAliquotaCsll = -1,
          NrOcorrRetidoCsll = -1, NrOcorrAliquotaCpp = -1, NrOcorrRetidoCpp = -1, NrOcorrValorCpp = -1,
          NrOcorrValorTTS = -1, NrOcorrQuantDiarias = -1, NrOcorrDataPagamento = -1, NrOcorrInfAdicional = -1,
          NrOcorrCidadeNome = -1;

  // ---- The groups' fields ---------------------------------------------------------------------
  // The layout's lists, copied when the writer is made and again at the start of this class's
  // set-up (so a municipal writer edits them after calling it). Keys are the tags, but for a tag a
  // group holds twice: "CodigoTributacaoMunicipio_2", "Discriminacao_2", "CodigoMunicipio_2" and
  // "OutrasInformacoes" of "Servico" (the later places), "CodigoNbsAposTributacao" (the early
  // "CodigoNbs"), "Cep_2" of "Endereco" (before "CodigoMunicipio"). A field whose key names a
  // group or hook ("Valores", "Rps", "Prestador", ...) writes what that hook answers.
  using TCampo = TCampoDoGrupo<TNFSeW_ABRASFv2>;
  using TCampos = TListaDeCampos<TNFSeW_ABRASFv2>;
  TCampos CamposDeclaracao = ListaDeclaracao();        // "InfDeclaracaoPrestacaoServico"
  TCampos CamposIdentificacaoRps = ListaIdentificacaoRps();
  TCampos CamposServico = ListaServico();              // after "Valores", only with GerarTagServicos
  TCampos CamposValores = ListaValores();
  TCampos CamposPrestador = ListaPrestador();
  TCampos CamposEndereco = ListaEndereco();            // the taker's
  TCampos CamposContato = ListaContato();              // the taker's
  TCampos CamposConstrucaoCivil = ListaConstrucaoCivil();
  // The taker ("IdentificacaoTomador" only with a document or a municipal registration,
  // "NifTomador" only with GerarTagNifTomador for a taker abroad, "Endereco" the foreign address
  // with GerarEnderecoExterior and a country other than Brazil, "Contato" only when filled), its
  // identification ("CpfCnpj" only when filled), the intermediary and its identification.
  TCampos CamposTomador = ListaTomador();
  TCampos CamposIdentificacaoTomador = ListaIdentificacaoTomador();
  TCampos CamposIntermediario = ListaIntermediario();
  TCampos CamposIdentificacaoIntermediario = ListaIdentificacaoIntermediario();

  // The model's text with the configured line-break text made the provider's.
  std::string ComQuebraDoProvedor(const std::string& ATexto);

  // ---- Hooks, in slot order --------------------------------------------------------------------
  // The namespace declared on "InfDeclaracaoPrestacaoServico" (without prefix), NameSpaceRps here;
  // empty: none.
  virtual std::string ObterNameSpaceRps();
  virtual TNode GravarInfDeclaracaoPrestacaoServico();
  // The empty "InfDeclaracaoPrestacaoServico": its namespace, the declaration's Id made and, when
  // the provider names an identifier and GerarIDDeclaracao is set, written as that attribute.
  TNode NovaInfDeclaracaoPrestacaoServico();
  virtual TNode GravarRps();
  virtual TNode GravarIdentificacaoRps();
  // "RpsSubstituido" when the replaced RPS has a number.
  virtual TNode GravarRpsSubstituido();
  virtual TNode GravarServico();
  // A group of the layout right after "InfAdicional" in "Servico"; none in this layout.
  virtual TNode GravarGrupoAposInfAdicional() { return nullptr; }
  virtual TNode GravarValores();
  virtual TNode GravarPrestador();
  // The taker group; nothing when no document, name, street, telephone or e-mail is filled.
  virtual TNode GravarTomador();
  virtual TNode GravarIdentificacaoTomador();
  // The taker's "Endereco"; nothing when street, number, district, municipality, state and CEP
  // are all empty.
  virtual TNode GravarEndereco();
  virtual TNode GravarContato();
  virtual TNode GravarIntermediario();
  virtual TNode GravarIdentificacaoIntermediario();
  virtual TNode GravarConstrucaoCivil();
  virtual TNode GravarEvento();
  virtual TNode GravarEnderecoEvento();
  virtual TNode GravarEndExtEvento();
  virtual TNode GravarStatus();
  virtual TNode GravarTipoRps();
  virtual TNode GravarListaServicos();
  virtual std::vector<TNode> GravarServicosAdicionais();
  // The values of the service item at AIndice in Servico.ItemServico.
  virtual std::vector<TNode> GravarValoresItens(int AIndice);
  virtual TNode GravarValoresServico();
  virtual TNode GravarListaItensServico();
  virtual std::vector<TNode> GravarItemServico();
  // "EnderecoExterior"; nothing when the taker's street is empty.
  virtual TNode GravarEnderecoExterior();
  virtual TNode GravarQuartos();
  virtual std::vector<TNode> GravarQuarto();
  virtual TNode GravarCodigoPaisServico();
  virtual TNode GravarCodigoPaisEndereco();
  virtual TNode GravarCodigoPaisExterior();

 protected:
  // Appends every element of the list to ANo.
  static void AnexarTodos(dfe::TOrvoXmlNode& ANo, std::vector<TNode> AElementos);

 private:
  // The layout's lists, made once.
  static const TCampos& ListaDeclaracao();
  static const TCampos& ListaIdentificacaoRps();
  static const TCampos& ListaServico();
  static const TCampos& ListaValores();
  static const TCampos& ListaPrestador();
  static const TCampos& ListaEndereco();
  static const TCampos& ListaContato();
  static const TCampos& ListaConstrucaoCivil();
  static const TCampos& ListaTomador();
  static const TCampos& ListaIdentificacaoTomador();
  static const TCampos& ListaIntermediario();
  static const TCampos& ListaIdentificacaoIntermediario();
};

}  // namespace orvo::nfse
