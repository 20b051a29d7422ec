// nfse/model/nfse_classes.h — one municipal service note in memory, in whichever form the
// operation deals with: the RPS the taxpayer sends, the DPS of the national standard or the NFS-e
// the municipality returns, with the numbers, codes, values and states the municipality attaches.
// Every provider's writer reads it, every reader fills it; it is passive data apart from Clear and
// LinkNFSe.
//
// Every group is a plain value owned by its parent: it exists for the parent's whole life (none is
// created on demand), so a path such as Nota.Servico.Valores.tribMun.tpBM can be followed without
// checking for an absent group, and a group reached through several paths (the address of the
// provider, the taker, an item...) is a separate object in each place. Repeated groups are owning
// lists (foundation::TOrvoCollection): New and Add make an item with its defaults and its own
// groups; Items outside 0 to Count - 1 raises rtl::EListError. Copying a note copies everything.
//
// Defaults: every number 0, every text empty, every date-time 0 (no date), every enumeration its
// first value (a yes/no field starts as snSim), except where a field says otherwise.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "dfe/dfe_conversao.h"
#include "foundation/collection.h"
#include "nfse/codes/nfse_conversao.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse {

// The name a note read without a taker is given, so its printed form names one; the writers take
// a taker of that name with no identification for no taker at all.
inline constexpr std::string_view kTomadorNaoIdentificado = "Tomador Não Identificado";

using dfe::TcCredPres;
using dfe::TCSTIBSCBS;
using dfe::TIndicador;
using dfe::TtpEnteGov;
using rtl::TDateTime;

struct TParcelasCollectionItem {
  TnfseCondicaoPagamento Condicao = TnfseCondicaoPagamento{};  // payment condition
  std::string Parcela;  // instalment number
  TDateTime DataVencimento = 0;  // due date
  double Valor = 0;  // amount
};

using TParcelasCollection = foundation::TOrvoCollection<TParcelasCollectionItem>;

struct TCondicaoPagamento {
  TnfseCondicaoPagamento Condicao = TnfseCondicaoPagamento{};  // payment condition
  int32_t QtdParcela = 0;  // number of instalments
  TParcelasCollection Parcelas;  // instalments
  TDateTime DataCriacao = 0;  // creation date
  TDateTime DataVencimento = 0;  // due date
  std::string InstrucaoPagamento;  // payment instruction
  int32_t CodigoVencimento = 0;  // due-date code
};

struct TInfID {
  std::string ID;  // identifier text
};

struct TIdentificacaoNfse {
  std::string Numero;  // NFS-e number
  std::string Cnpj;  // provider CNPJ
  std::string InscricaoMunicipal;  // provider municipal registration
  std::string CodigoMunicipio;  // municipality code
};

struct TPedidoCancelamento {
  TInfID InfID;  // identifier of the request
  TIdentificacaoNfse IdentificacaoNfse;  // the NFS-e to cancel
  std::string CodigoCancelamento;  // cancellation code
};

struct TConfirmacaoCancelamento {
  std::string ID;  // identifier
  TInfID InfID;  // identifier group
  TPedidoCancelamento Pedido;  // the request that was confirmed
  bool Sucesso = false;  // the cancellation succeeded
  TDateTime DataHora = 0;  // date-time of the cancellation
};

struct TEndereco {
  TnfseSimNaoOpc EnderecoInformado = TnfseSimNaoOpc{};  // address given or not
  std::string TipoLogradouro;  // street type
  std::string Endereco;  // street
  std::string Numero;  // number
  std::string Complemento;  // complement
  std::string TipoBairro;  // district type
  std::string Bairro;  // district
  std::string CodigoMunicipio;  // municipality code (IBGE)
  std::string UF;  // state
  std::string CEP;  // postal code
  std::string xMunicipio;  // municipality name
  int32_t CodigoPais = 0;  // country code (BACEN)
  std::string xPais;  // country name
  std::string PontoReferencia;  // reference point
};

struct TDadosConstrucaoCivil {
  std::string CodigoObra;  // work code
  std::string Art;  // technical responsibility note (ART)
  TEndereco Endereco;  // address of the work
  std::string nCei;  // CEI number
  std::string nProj;  // project number
  std::string nMatri;  // registration number
  std::string nNumeroEncapsulamento;  // encapsulation number
  std::string inscImobFisc;  // fiscal property registration
  int32_t Tipo = 0;  // work type code
  TnfseSimNao ReformaCivil = TnfseSimNao{};  // renovation
  std::string LocalConstrucao;  // place of the work
  int32_t Cib = 0;  // CIB code
  TDateTime DataInicio = 0;  // start date
  int32_t infobrasopcao = 0;  // option code of the work information
};

struct TContato {
  std::string Telefone;  // telephone
  std::string Email;  // e-mail
  std::string DDD;  // area code
  std::string TipoTelefone;  // telephone kind
  std::string xSite;  // web site
};

struct TIdentificacao {
  std::string CpfCnpj;  // CPF or CNPJ
  std::string InscricaoMunicipal;  // municipal registration
  std::string InscricaoEstadual;  // state registration
  std::string DocEstrangeiro;  // foreign document
  TTipoPessoa Tipo = TTipoPessoa{};  // person kind
  std::string Nif;  // foreign tax identification number (NIF)
  std::string CAEPF;  // CAEPF number
  TNaoNIF cNaoNIF = TNaoNIF{};  // why there is no NIF

  // Cnpj is CpfCnpj under another name: one value.
  const std::string& Cnpj() const { return CpfCnpj; }
  void SetCnpj(std::string_view valor) { CpfCnpj = valor; }
};

struct TDadosIntermediario {
  TIdentificacao Identificacao;  // identification
  std::string RazaoSocial;  // legal name
  TnfseSituacaoTributaria IssRetido = TnfseSituacaoTributaria{};  // ISS withholding situation
  TEndereco Endereco;
  TContato Contato;
  std::string CodigoMunicipio;  // municipality code
};

struct TDadosPrestador {
  TIdentificacao IdentificacaoPrestador;  // identification
  std::string RazaoSocial;  // legal name
  std::string NomeFantasia;  // trade name
  TEndereco Endereco;
  TContato Contato;
  int32_t cUF = 0;  // state code (IBGE)
  std::string crc;  // accountant registration (CRC)
  std::string crc_estado;  // state of the CRC
  double ValorReceitaBruta = 0;  // gross revenue
  std::string Anexo;  // Simples Nacional annex
  TDateTime DataInicioAtividade = 0;  // start of activity
};

struct TComExterior {
  TmdPrestacao mdPrestacao = TmdPrestacao{};  // mode of the service rendered abroad
  TvincPrest vincPrest = TvincPrest{};  // link between the parties
  int32_t tpMoeda = 0;  // currency code (BACEN)
  double vServMoeda = 0;  // service amount in that currency
  TmecAFComexP mecAFComexP = TmecAFComexP{};  // support mechanism of the provider
  TmecAFComexT mecAFComexT = TmecAFComexT{};  // support mechanism of the taker
  TMovTempBens movTempBens = TMovTempBens{};  // temporary movement of goods
  std::string nDI;  // import declaration number
  std::string nRE;  // export registration number
  int32_t mdic = 0;  // MDIC indicator
};

struct TDeducaoCollectionItem {
  TDeducaoPor DeducaoPor = TDeducaoPor{};  // by percent or amount
  TTipoDeducao TipoDeducao = TTipoDeducao{};  // deduction type
  std::string CpfCnpjReferencia;  // document of the referenced party
  std::string NumeroNFReferencia;  // referenced note number
  double ValorTotalReferencia = 0;  // total of the referenced note
  double PercentualDeduzir = 0;  // percent to deduct
  double ValorDeduzir = 0;  // amount to deduct
};

using TDeducaoCollection = foundation::TOrvoCollection<TDeducaoCollectionItem>;

struct TEvento {
  std::string xNome;  // event name
  TDateTime dtIni = 0;  // start date
  TDateTime dtFim = 0;  // end date
  std::string idAtvEvt;  // identification of the event activity
  TEndereco Endereco;  // address of the event
  int32_t infoatividadeeventoopcao = 0;  // option code of the event information
};

struct TExplRod {
  TcategVeic categVeic = TcategVeic{};  // vehicle category
  int32_t nEixos = 0;  // number of axles
  Trodagem rodagem = Trodagem{};  // wheel type
  std::string sentido;  // direction
  std::string placa;  // vehicle plate
  std::string codAcessoPed;  // toll access code
  std::string codContrato;  // contract code
};

struct TImpostoCollectionItem {
  int32_t Codigo = 0;  // tax code
  std::string Descricao;  // description
  double Aliquota = 0;  // rate
  double Valor = 0;  // amount
};

using TImpostoCollection = foundation::TOrvoCollection<TImpostoCollectionItem>;

struct TDadosDeducao {
  TTipoDeducao TipoDeducao = TTipoDeducao{};  // deduction type
  std::string CpfCnpj;  // document of the referenced party
  std::string NumeroNotaFiscalReferencia;  // referenced note number
  double ValorTotalNotaFiscal = 0;  // total of the referenced note
  double PercentualADeduzir = 0;  // percent to deduct
  double ValorADeduzir = 0;  // amount to deduct
  TDeducaoPor DeducaoPor = TDeducaoPor{};  // deduction by percent or amount
};

struct TDadosProfissionalParceiro {
  TIdentificacao IdentificacaoParceiro;  // partner identification
  std::string RazaoSocial;  // partner name
  double PercentualProfissionalParceiro = 0;  // partner's share, percent
};

struct TItemServicoCollectionItem {
  std::string CodServ;  // service code; empty at creation
  std::string CodLCServ;  // service code of LC 116/2003
  std::string ItemListaServico;  // service-list item code
  std::string xItemListaServico;  // its description
  std::string Descricao;  // description
  std::string Unidade = "UN";  // unit text; "UN" at creation
  TUnidade TipoUnidade = TUnidade{};  // unit kind
  double Quantidade = 0;  // quantity
  double ValorUnitario = 0;  // unit price
  double ValorTotal = 0;  // item total
  double BaseCalculo = 0;  // tax base
  double AliqDeducoes = 0;  // deduction rate
  double ValorDeducoes = 0;  // deductions
  std::string xJustDeducao;  // justification of the deduction
  double DescontoCondicionado = 0;
  double DescontoIncondicionado = 0;
  double QtdeDiaria = 0;
  double ValorTaxaTurismo = 0;
  double AliqReducao = 0;  // reduction rate
  double ValorReducao = 0;  // reduction amount
  double Aliquota = 0;
  double ValorISS = 0;
  double ValorISSRetido = 0;
  double ValorPisRetido = 0;
  double ValorCofinsRetido = 0;
  double ValorInssRetido = 0;
  double ValorIrRetido = 0;
  double ValorCsllRetido = 0;
  double ValorCppRetido = 0;
  double AliqISSST = 0;  // ISS rate under tax substitution
  double ValorISSST = 0;  // ISS under tax substitution
  double ValorBCCSLL = 0;
  double AliqRetCSLL = 0;
  TnfseSimNao RetidoCSLL = TnfseSimNao{};
  double ValorCSLL = 0;
  double ValorBCPIS = 0;
  double AliqRetPIS = 0;
  TnfseSimNao RetidoPIS = TnfseSimNao{};
  double ValorPIS = 0;
  double ValorBCCOFINS = 0;
  double AliqRetCOFINS = 0;
  TnfseSimNao RetidoCOFINS = TnfseSimNao{};
  double ValorCOFINS = 0;
  double ValorBCINSS = 0;
  double AliqRetINSS = 0;
  TnfseSimNao RetidoINSS = TnfseSimNao{};
  double ValorINSS = 0;
  double ValorBCRetIRRF = 0;
  double AliqRetIRRF = 0;
  TnfseSimNao RetidoIRRF = TnfseSimNao{};
  double ValorIRRF = 0;
  double ValorBCCPP = 0;
  double AliqRetCPP = 0;
  TnfseSimNao RetidoCPP = TnfseSimNao{};
  double ValorCPP = 0;
  TnfseSimNao Tributavel = TnfseSimNao{};  // item is taxable
  std::string CodigoCnae;
  TDadosDeducao DadosDeducao;  // deduction data of the item
  TnfseSimNao TribMunPrestador = TnfseSimNao{};  // taxed in the provider's municipality
  std::string CodMunPrestacao;  // municipality of the service
  int32_t SituacaoTributaria = 0;  // tax situation code
  std::string CodCNO;  // CNO code of the work
  double ValorTributavel = 0;  // taxable amount
  TDadosProfissionalParceiro DadosProfissionalParceiro;  // partner professional
  double AliqIBS = 0;  // IBS rate
  double AliqCBS = 0;  // CBS rate
  std::string idCnae;  // CNAE identifier
  double totalAproxTribServ = 0;  // approximate taxes of the item
  int32_t CodigoMunicipio = 0;  // municipality code
  int32_t CodigoPais = 0;  // country code
  std::string CodigoTributacaoMunicipio;
  std::string CodigoNBS;
  std::string xNBS;
  std::string CodigoInterContr;
  TnfseResponsavelRetencao ResponsavelRetencao = TnfseResponsavelRetencao{};
  TnfseExigibilidadeISS ExigibilidadeISS = TnfseExigibilidadeISS{};
  int32_t MunicipioIncidencia = 0;
  std::string xMunicipioIncidencia;
  std::string NumeroProcesso;
  std::string InfAdicional;
  std::string CodigoServicoNacional;
  TEndereco Endereco;  // address of the service
  std::string CodigoTributacaoNacional;
  double ValorRecebido = 0;
  std::string xCodigoTributacaoMunicipio;
  std::string IdentifNaoExigibilidade;  // identification of the non-enforceability
  TTipoLancamento TipoLancamento = TTipoLancamento{};  // assessment type
  TOperacao Operacao = TOperacao{};  // operation type
  TTributacao Tributacao = TTributacao{};  // taxation type
  std::string CFPS;
  double ValorCargaTributaria = 0;
  double PercentualCargaTributaria = 0;
  std::string FonteCargaTributaria;
  bool PrestadoEmViasPublicas = false;  // rendered on public roads
  TLocalPrestacao LocalPrestacao = TLocalPrestacao{};  // in or outside the municipality
  std::string xFormaPagamento;
  std::string cClassTrib;
  std::string INDOP;
  TnfseSituacaoTributaria IssRetido = TnfseSituacaoTributaria{};  // ISS withholding situation
  double OutrasRetencoes = 0;
  std::string DescricaoOutrasRetencoes;
  double OutrosDescontos = 0;
  double ValorRepasse = 0;
  double AliquotaSN = 0;
  double ValorLiquidoNfse = 0;
  double IrrfIndenizacao = 0;
  double RetencoesFederais = 0;
  double ValorIPI = 0;
  double ValorInicialCobrado = 0;
  double ValorFinalCobrado = 0;
};

using TItemServicoCollection = foundation::TOrvoCollection<TItemServicoCollectionItem>;

struct TLocacao {
  Tcateg categ = Tcateg{};  // category of the lease
  Tobjeto objeto = Tobjeto{};  // object leased
  std::string extensao;  // length
  int32_t nPostes = 0;  // number of poles
};

struct TInfoPessoa {
  TIdentificacao Identificacao;  // identification
  std::string RazaoSocial;  // legal name
  TEndereco Endereco;
  TContato Contato;
};

struct TNFNFS {
  std::string nNFS;  // note number
  std::string modNFS;  // model
  std::string serieNFS;  // series
};

struct TNFSeMun {
  std::string cMunNFSeMun;  // municipality code
  std::string nNFSeMun;  // NFS-e number
  std::string cVerifNFSeMun;  // verification code
};

struct TDocDeducaoCollectionItem {
  std::string chNFSe;  // access key of an NFS-e
  std::string chNFe;  // access key of an NF-e
  TNFSeMun NFSeMun;  // municipal NFS-e reference
  TNFNFS NFNFS;  // note reference
  std::string nDocFisc;  // fiscal document number
  std::string nDoc;  // document number
  TtpDedRed tpDedRed = TtpDedRed{};  // deduction/reduction type
  std::string xDescOutDed;  // description of another deduction
  TDateTime dtEmiDoc = 0;  // issue date of the document
  double vDedutivelRedutivel = 0;  // deductible amount of the document
  double vDeducaoReducao = 0;  // amount deducted
  TInfoPessoa fornec;  // supplier
};

using TDocDeducaoCollection = foundation::TOrvoCollection<TDocDeducaoCollectionItem>;

struct TtotTrib {
  double vTotTribFed = 0;  // approximate federal taxes, amount
  double vTotTribEst = 0;  // state taxes, amount
  double vTotTribMun = 0;  // municipal taxes, amount
  double pTotTribFed = 0;  // federal taxes, percent
  double pTotTribEst = 0;  // state taxes, percent
  double pTotTribMun = 0;  // municipal taxes, percent
  TindTotTrib indTotTrib = TindTotTrib::indSim;  // indicator; default indSim
  double pTotTribSN = 0;  // Simples Nacional taxes, percent
};

struct TtribFed {
  TCST CST = TCST{};  // PIS/COFINS tax situation
  double vBCPisCofins = 0;  // PIS/COFINS base
  double pAliqPis = 0;  // PIS rate
  double pAliqCofins = 0;  // COFINS rate
  double vPis = 0;  // PIS
  double vCofins = 0;  // COFINS
  TtpRetPisCofins tpRetPisCofins = TtpRetPisCofins{};  // PIS/COFINS/CSLL withholding kind
  double vRetCP = 0;  // social security withheld
  double vRetIRRF = 0;  // IRRF withheld
  double vRetCSLL = 0;  // CSLL withheld
  double vBCPCP = 0;  // base of the social security withheld
  double vBCPIRRF = 0;  // base of the IRRF withheld
  double vBCCSLL = 0;  // base of the CSLL withheld
};

struct TtribMun {
  TtribISSQN tribISSQN = TtribISSQN::tiOperacaoTributavel;  // ISSQN taxation; 0 is tiOperacaoTributavel
  int32_t cPaisResult = 0;  // country of the result of the service (BACEN)
  TtpBM tpBM = TtpBM::tbNenhum;  // municipal benefit type; default tbNenhum
  std::string nBM;  // benefit number
  double vRedBCBM = 0;  // base reduction by benefit, amount
  double pRedBCBM = 0;  // base reduction by benefit, percent
  TtpSusp tpSusp = TtpSusp::tsNenhum;  // suspension type; default tsNenhum
  std::string nProcesso;  // suspension process number
  TtpImunidade tpImunidade = TtpImunidade::timNenhum;  // immunity type; default timNenhum
  double pAliq = 0;  // ISSQN rate
  TtpRetISSQN tpRetISSQN = TtpRetISSQN{};  // ISSQN withholding
};

struct TValores {
  double ValorServicos = 0;  // amount of the services
  double ValorDeducoes = 0;  // deductions
  double ValorPis = 0;  // PIS
  double ValorCofins = 0;  // COFINS
  double ValorInss = 0;  // INSS
  double ValorIr = 0;  // income tax (IR)
  double ValorCsll = 0;  // CSLL
  double ValorCpp = 0;  // CPP
  TnfseSituacaoTributaria IssRetido = TnfseSituacaoTributaria::stNormal;  // ISS withholding situation; default stNormal
  double ValorIss = 0;  // ISS amount
  double OutrasRetencoes = 0;  // other withholdings
  double BaseCalculo = 0;  // tax base
  double Aliquota = 0;  // ISS rate
  double AliquotaSN = 0;  // Simples Nacional rate
  double AliquotaPis = 0;  // PIS rate
  double AliquotaCofins = 0;  // COFINS rate
  double AliquotaInss = 0;  // INSS rate
  double AliquotaIr = 0;  // IR rate
  double AliquotaCsll = 0;  // CSLL rate
  double AliquotaCpp = 0;  // CPP rate
  double OutrosDescontos = 0;  // other discounts
  double ValorLiquidoNfse = 0;  // net amount
  double ValorIssRetido = 0;  // ISS withheld
  double DescontoCondicionado = 0;  // conditional discount
  double DescontoIncondicionado = 0;  // unconditional discount
  std::string JustificativaDeducao;  // justification of the deduction
  std::string dsImpostos;  // description of the taxes
  double valorOutrasRetencoes = 0;  // amount of other withholdings
  std::string DescricaoOutrasRetencoes;  // description of other withholdings
  double ValorRepasse = 0;  // transfer amount (its field is valorRepasse)
  double ValorDespesasNaoTributaveis = 0;  // non-taxable expenses
  double ValorTotalRecebido = 0;  // total received
  double ValorTotalTributos = 0;  // total taxes
  double IrrfIndenizacao = 0;  // IRRF on indemnity
  TnfseSimNao RetidoPis = TnfseSimNao{};  // PIS withheld
  TnfseSimNao RetidoCofins = TnfseSimNao{};  // COFINS withheld
  TnfseSimNao RetidoInss = TnfseSimNao{};  // INSS withheld
  TnfseSimNao RetidoIr = TnfseSimNao{};  // IR withheld
  TnfseSimNao RetidoCsll = TnfseSimNao{};  // CSLL withheld
  TnfseSimNao RetidoCpp = TnfseSimNao{};  // CPP withheld
  double QtdeDiaria = 0;  // number of daily rates
  double ValorTaxaTurismo = 0;  // tourism fee
  double ValorRecebido = 0;  // amount received
  double AliquotaDeducoes = 0;  // deduction rate
  TDocDeducaoCollection DocDeducao;  // deduction documents
  TtribMun tribMun;  // municipal taxation of the national layout
  TtribFed tribFed;  // federal taxation of the national layout
  TtotTrib totTrib;  // approximate total taxes of the national layout
  TTipoDeducao TipoDeducao = TTipoDeducao{};  // deduction type
  double RetencoesFederais = 0;  // federal withholdings
  double ValorTotalNotaFiscal = 0;  // total of the note
  double totalAproxTrib = 0;  // approximate taxes
  double ValorMulta = 0;  // fine
  double ValorJuros = 0;  // interest
  double ValorIPI = 0;  // IPI
  double ValorInicialCobrado = 0;  // amount initially charged
  double ValorFinalCobrado = 0;  // amount finally charged
  std::string UnidadeServico;  // unit of the service
  TCSTPis CSTPis = TCSTPis::cstPisVazio;  // PIS/COFINS tax situation; default cstPisVazio
  TtpRetPisCofins tpRetPisCofins = TtpRetPisCofins::trpcNaoRetido;  // PIS/COFINS withholding kind; default trpcNaoRetido
  double BaseCalculoPisCofins = 0;  // PIS/COFINS tax base
};

struct TgItemPedCollectionItem {
  std::string xItemPed;  // purchase order item
};

using TgItemPedCollection = foundation::TOrvoCollection<TgItemPedCollectionItem>;

struct TinfoCompl {
  std::string idDocTec;  // technical document identifier
  std::string docRef;  // referenced document
  std::string xPed;  // purchase order
  TgItemPedCollection gItemPed;  // purchase order items
  std::string xInfComp;  // complementary information text
};

struct TDadosServico {
  TValores Valores;  // amounts, rates and taxes of the service
  std::string ItemListaServico;  // service-list item code (LC 116/2003 subitem)
  std::string CodigoCnae;  // CNAE activity code
  std::string CodigoTributacaoMunicipio;  // municipal tax code of the service
  std::string xCodigoTributacaoMunicipio;  // description of the municipal tax code
  std::string Discriminacao;  // service description text
  // The description as a national document carried it (its line breaks, real or the provider's
  // mark, unread): written back as it was while Discriminacao is still what was read from it;
  // empty for a note made here.
  std::string DiscriminacaoLida;
  std::string CodigoMunicipio;  // code of the municipality where the service is rendered
  std::string MunicipioPrestacaoServico;  // name of that municipality
  int32_t CodigoPais = 0;  // country code (BACEN)
  std::string xPais;  // country name
  TnfseExigibilidadeISS ExigibilidadeISS = TnfseExigibilidadeISS{};  // ISS enforceability
  std::string IdentifNaoExigibilidade;  // identification of the non-enforceability
  int32_t MunicipioIncidencia = 0;  // code of the municipality where the tax is due; 0 at creation
  std::string NumeroProcesso;  // number of the suspending process
  std::string xItemListaServico;  // description of the service-list item
  TItemServicoCollection ItemServico;  // service items
  TnfseResponsavelRetencao ResponsavelRetencao = TnfseResponsavelRetencao{};  // who withholds the ISS
  std::string Descricao;  // description; empty at creation
  std::string xMunicipioIncidencia;  // name of the municipality where the tax is due
  TDeducaoCollection Deducao;  // deductions
  TOperacao Operacao = TOperacao{};  // operation type
  TTributacao Tributacao = TTributacao{};  // taxation type
  std::string UFPrestacao;  // state where the service is rendered
  double ValorCargaTributaria = 0;  // tax burden amount
  double PercentualCargaTributaria = 0;  // tax burden percent
  std::string FonteCargaTributaria;  // source of the tax burden figures
  double ValorTotalRecebido = 0;  // total amount received
  std::string CodigoNCM;  // NCM code
  bool PrestadoEmViasPublicas = false;  // rendered on public roads; false at creation
  TLocalPrestacao LocalPrestacao = TLocalPrestacao::lpMunicipio;  // rendered in or outside the municipality; default lpMunicipio
  TTipoLancamento TipoLancamento = TTipoLancamento{};  // assessment type
  std::string CodigoNBS;  // NBS code
  std::string CodigoInterContr;  // taxpayer's internal code of the service
  TComExterior comExt;  // foreign-trade data
  TLocacao Locacao;  // lease data
  TEvento Evento;  // event data
  TExplRod ExplRod;  // toll-road data
  TinfoCompl infoCompl;  // complementary information
  TImpostoCollection Imposto;  // further taxes
  std::string CFPS;  // CFPS code
  TEndereco Endereco;  // address where the service is rendered
  std::string InfAdicional;  // additional information
  std::string xFormaPagamento;  // payment form text
  std::string cClassTrib;  // tax classification code
  std::string INDOP;  // operation indicator code
  std::string CodigoServicoNacional;  // national service code
  int32_t CodigoMunicipioLocalPrestacao = 0;  // code of the municipality of the place of service
  std::string xPed;  // purchase order number
  std::string nItemPed;  // purchase order item
  std::string CodigoAnexoCnae;  // CNAE annex code
  std::string CodigoTributacaoNacional;  // national tax code
};

struct TDadosTomador {
  TIdentificacao IdentificacaoTomador;  // identification
  std::string RazaoSocial;  // legal name
  std::string NomeFantasia;  // trade name
  TEndereco Endereco;
  TContato Contato;
  TnfseSimNao AtualizaTomador = TnfseSimNao{};  // update the taker's registration
  TnfseSimNao TomadorExterior = TnfseSimNao::snNao;  // taker abroad; default snNao
  TnfseSimNao TomadorSubstitutoTributario = TnfseSimNao{};  // taker is tax substitute
};

struct TDadosTransportadora {
  std::string xNomeTrans;  // carrier name
  std::string xCpfCnpjTrans;  // carrier CPF/CNPJ
  std::string xInscEstTrans;  // state registration
  std::string xPlacaTrans;  // vehicle plate
  std::string xEndTrans;  // address
  int32_t cMunTrans = 0;  // municipality code
  std::string xMunTrans;  // municipality name
  std::string xUFTrans;  // state
  int32_t cPaisTrans = 0;  // country code
  std::string xPaisTrans;  // country name
  TnfseFrete vTipoFreteTrans = TnfseFrete{};  // who pays the freight
};

struct TDespesaCollectionItem {
  std::string nItemDesp;  // item number
  std::string xDesp;  // description
  TDateTime dDesp = 0;  // date
  double vDesp = 0;  // amount
};

using TDespesaCollection = foundation::TOrvoCollection<TDespesaCollectionItem>;

struct TGenericosCollectionItem {
  std::string Titulo;  // title
  std::string Descricao;  // text
};

using TGenericosCollection = foundation::TOrvoCollection<TGenericosCollectionItem>;

struct TendExt {
  int32_t cPais = 0;  // country code
  std::string cEndPost;  // foreign postal code
  std::string xCidade;  // city
  std::string xEstProvReg;  // state, province or region
};

struct TendNac {
  int32_t cMun = 0;  // municipality code (IBGE)
  std::string CEP;  // postal code
  std::string UF;  // state
};

struct Tender {
  TendNac endNac;  // national address part
  TendExt endExt;  // foreign address part
  std::string xLgr;  // street
  std::string nro;  // number
  std::string xCpl;  // complement
  std::string xBairro;  // district
  std::string UF;  // state
  std::string DescricaoMunicipio;  // municipality name
};

struct TDadosdaPessoa {
  std::string CNPJCPF;  // CNPJ or CPF
  std::string NIF;  // foreign tax number
  TNaoNIF cNaoNIF = TNaoNIF{};  // why there is no NIF
  std::string xNome;  // name
  Tender ender;  // address
  std::string fone;  // telephone
  std::string email;  // e-mail
  std::string IE;  // state registration
  std::string IM;  // municipal registration
  std::string xPais;  // country name
  std::string TipoServico;  // service kind
};

struct TenderImovel {
  std::string CEP;  // postal code
  TendExt endExt;  // foreign address part
  std::string xLgr;  // street
  std::string nro;  // number
  std::string xCpl;  // complement
  std::string xBairro;  // district
  std::string UF;  // state
  std::string DescricaoMunicipio;  // municipality name
  int32_t CodigoMunicipio = 0;  // municipality code (IBGE)
};

struct TDadosimovel {
  std::string inscImobFisc;  // fiscal property registration
  std::string cCIB;  // CIB code of the property
  TenderImovel ender;  // address of the property
};

struct TgRefNFSeCollectionItem {
  std::string refNFSe;  // access key of a referenced NFS-e
};

using TgRefNFSeCollection = foundation::TOrvoCollection<TgRefNFSeCollectionItem>;

struct TdFeNacional {
  TtipoChaveDFe tipoChaveDFe = TtipoChaveDFe{};  // kind of access key
  std::string xtipoChaveDFe;  // its description
  std::string ChaveDFe;  // access key
};

struct TdocFiscalOutro {
  int32_t cMunDocFiscal = 0;  // municipality code of the document
  std::string nDocFiscal;  // number
  std::string xDocFiscal;  // description
};

struct TdocOutro {
  std::string nDoc;  // number
  std::string xDoc;  // description
};

struct Tfornec {
  std::string CNPJCPF;  // CNPJ or CPF
  std::string NIF;  // foreign tax number
  TNaoNIF cNaoNIF = TNaoNIF{};  // why there is no NIF
  std::string xNome;  // name
};

struct TdocumentosCollectionItem {
  TdFeNacional dFeNacional;  // national electronic document
  TdocFiscalOutro docFiscalOutro;  // other fiscal document
  TdocOutro docOutro;  // other document
  Tfornec fornec;  // supplier
  TDateTime dtEmiDoc = 0;  // issue date
  TDateTime dtCompDoc = 0;  // accrual date
  TtpReeRepRes tpReeRepRes = TtpReeRepRes{};  // kind of reimbursement/transfer/resale
  std::string xTpReeRepRes;  // its description
  double vlrReeRepRes = 0;  // amount
};

using TdocumentosCollection = foundation::TOrvoCollection<TdocumentosCollectionItem>;

struct TgReeRepRes {
  TdocumentosCollection documentos;  // the documents
};

struct TgDif {
  double pDifUF = 0;  // deferral percent, state IBS
  double pDifMun = 0;  // deferral percent, municipal IBS
  double pDifCBS = 0;  // deferral percent, CBS
};

struct TgTribRegular {
  TCSTIBSCBS CSTReg = TCSTIBSCBS{};  // regular tax situation
  std::string cClassTribReg;  // regular tax classification code
};

struct TgIBSCBS {
  TCSTIBSCBS CST = TCSTIBSCBS{};  // IBS/CBS tax situation
  std::string cClassTrib;  // tax classification code
  TcCredPres cCredPres = TcCredPres{};  // presumed credit code
  TgTribRegular gTribRegular;  // regular taxation
  TgDif gDif;  // deferral
};

struct Ttrib {
  TgIBSCBS gIBSCBS;  // the taxation group
};

struct Tvalorestrib {
  TgReeRepRes gReeRepRes;  // reimbursement, transfer and resale documents
  Ttrib trib;  // IBS/CBS taxation
  double IbsMunicipal = 0;  // municipal IBS rate
  double ValorIbsMunicipal = 0;  // municipal IBS
  double IbsEstadual = 0;  // state IBS rate
  double ValorIbsEstadual = 0;  // state IBS
  double Cbs = 0;  // CBS rate
  double ValorCbs = 0;  // CBS
};

struct TIBSCBSDPS {
  TfinNFSe finNFSe = TfinNFSe{};  // purpose of the NFS-e
  TindFinal indFinal = TindFinal{};  // final consumer
  std::string cIndOp;  // operation indicator code
  TtpOperGovNFSe tpOper = TtpOperGovNFSe{};  // government purchase operation
  TgRefNFSeCollection gRefNFSe;  // referenced NFS-e access keys
  TtpEnteGov tpEnteGov = TtpEnteGov{};  // kind of government entity
  TindDest indDest = TindDest{};  // whether taker, acquirer and recipient are the same
  TDadosdaPessoa dest;  // recipient
  TDadosimovel imovel;  // real estate
  Tvalorestrib valores;  // IBS/CBS values
  TIndicador OperExterior = TIndicador{};  // operation abroad
  std::string OperUF;  // state of the operation
  std::string OperxCidade;  // city of the operation
  TIndicador ConsumoPessoal = TIndicador{};  // personal consumption
  TIndicador IndOpeOne = TIndicador{};  // onerous operation
  double vlrReeRepRes = 0;  // reimbursement/transfer amount
  TIdLocalIncidencia IdLocalIncidencia = TIdLocalIncidencia{};  // which place the incidence follows
};

struct TIdentificacaoOrgaoGerador {
  std::string CodigoMunicipio;  // municipality code
  std::string Uf;  // state abbreviation
};

struct TIdentificacaoRps {
  std::string Numero;  // RPS number
  std::string Serie;  // RPS series
  TTipoRPS Tipo = TTipoRPS::trRPS;  // RPS type; default trRPS
};

struct TQuartoCollectionItem {
  int32_t CodigoInternoQuarto = 0;  // internal room code
  int32_t QtdHospedes = 0;  // guests
  TDateTime CheckIn = 0;  // check-in date-time
  int32_t QtdDiarias = 0;  // number of nights
  double ValorDiaria = 0;  // daily rate
};

using TQuartoCollection = foundation::TOrvoCollection<TQuartoCollectionItem>;

struct TSubstituicao {
  std::string chSubstda;  // access key of the NFS-e being replaced
  TcMotivo cMotivo = TcMotivo{};  // reason of the substitution
  std::string xMotivo;  // reason text
};

struct TValoresNfse {
  double BaseCalculo = 0;  // tax base
  double Aliquota = 0;  // rate
  double ValorIss = 0;  // ISS amount
  double ValorLiquidoNfse = 0;  // net amount of the NFS-e
  double vCalcDR = 0;  // deduction/reduction amount computed
  std::string tpBM;  // municipal benefit type, as text
  double vCalcBM = 0;  // municipal benefit amount computed
  double vTotalRet = 0;  // total withheld
};

struct TemailCollectionItem {
  std::string emailCC;  // e-mail address
};

using TemailCollection = foundation::TOrvoCollection<TemailCollectionItem>;

struct TDadosPessoa {
  TIdentificacao Identificacao;  // identification
  std::string RazaoSocial;  // legal name
  std::string NomeFantasia;  // trade name
  TEndereco Endereco;
  TContato Contato;
};

struct TgCBSCredPres {
  double pCredPresCBS = 0;  // presumed credit rate
  double vCredPresCBS = 0;  // presumed credit
};

struct TgCBS {
  TgCBSCredPres gCBSCredPres;  // presumed credit
  double vDifCBS = 0;  // deferred CBS
  double vCBS = 0;  // CBS
};

struct TgIBSCredPres {
  double pCredPresIBS = 0;  // presumed credit rate
  double vCredPresIBS = 0;  // presumed credit
};

struct TgIBSMunTot {
  double vDifMun = 0;  // deferred municipal IBS
  double vIBSMun = 0;  // municipal IBS
};

struct TgIBSUFTot {
  double vDifUF = 0;  // deferred state IBS
  double vIBSUF = 0;  // state IBS
};

struct TgIBS {
  double vIBSTot = 0;  // total IBS
  TgIBSCredPres gIBSCredPres;  // presumed credit
  TgIBSUFTot gIBSUFTot;  // state totals
  TgIBSMunTot gIBSMunTot;  // municipal totals
};

struct TgTribCompraGov {
  double pIBSUF = 0;  // state IBS rate
  double vIBSUF = 0;  // state IBS
  double pIBSMun = 0;  // municipal IBS rate
  double vIBSMun = 0;  // municipal IBS
  double pCBS = 0;  // CBS rate
  double vCBS = 0;  // CBS
};

struct TgTribRegularNFSe {
  double pAliqEfeRegIBSUF = 0;  // regular effective rate, state IBS
  double vTribRegIBSUF = 0;  // regular tax, state IBS
  double pAliqEfeRegIBSMun = 0;  // regular effective rate, municipal IBS
  double vTribRegIBSMun = 0;  // regular tax, municipal IBS
  double pAliqEfeRegCBS = 0;  // regular effective rate, CBS
  double vTribRegCBS = 0;  // regular tax, CBS
};

struct TtotCIBS {
  double vTotNF = 0;  // total of the NFS-e
  TgTribRegularNFSe gTribRegular;  // regular taxation totals
  TgTribCompraGov gTribCompraGov;  // government purchase totals
  TgIBS gIBS;  // IBS totals
  TgCBS gCBS;  // CBS totals
};

struct TFed {
  double pCBS = 0;  // CBS rate
  double pAliqEfetCBS = 0;  // effective rate
  double pRedAliqCBS = 0;  // rate reduction
};

struct TMun {
  double pIBSMun = 0;  // municipal IBS rate
  double pAliqEfetMun = 0;  // effective rate
  double pRedAliqMun = 0;  // rate reduction
};

struct TUF {
  double pIBSUF = 0;  // state IBS rate
  double pRedAliqUF = 0;  // rate reduction
  double pAliqEfetUF = 0;  // effective rate
};

struct TvaloresIBSCBS {
  double vBC = 0;  // IBS/CBS base
  double vCalcReeRepRes = 0;  // reimbursement/transfer amount computed
  TUF uf;  // state IBS rates
  TMun mun;  // municipal IBS rates
  TFed fed;  // CBS rates
};

struct TIBSCBSNfse {
  int32_t cLocalidadeIncid = 0;  // code of the place where IBS/CBS is due; 0 at creation
  std::string xLocalidadeIncid;  // its name
  double pRedutor = 0;  // reducer percent
  TvaloresIBSCBS valores;  // bases and rates
  TtotCIBS totCIBS;  // totals
  std::string UFLocalidadeIncid;  // its state
};

struct TinfNFSe {
  std::string ID;  // identifier of the NFS-e (used by LinkNFSe)
  std::string xLocEmi;  // name of the place of issue
  std::string xLocPrestacao;  // name of the place of service
  std::string nNFSe;  // NFS-e number
  int32_t cLocIncid = 0;  // code of the municipality where the tax is due; 0 at creation
  std::string xLocIncid;  // its name
  std::string xTribNac;  // description of the national tax code
  std::string xTribMun;  // description of the municipal tax code
  std::string xNBS;  // description of the NBS code
  std::string verAplic;  // application version
  TambGer ambGer = TambGer{};  // environment that generated the NFS-e
  TtpEmis tpEmis = TtpEmis{};  // emission type
  TprocEmi procEmi = TprocEmi{};  // emission process
  int32_t cStat = 0;  // status code (100 to 103 have captions: cStatParaDescricao)
  TDateTime dhProc = 0;  // processing date-time
  std::string dhProcFuso;  // its zone offset ("-03:00") as read; empty for a value set here
  std::string nDFSe;  // DFS-e number
  TDadosPessoa emit;  // issuer
  TValoresNfse valores;  // values computed
  std::string UFLocEmi;  // state of the place of issue
  TIBSCBSNfse IBSCBS;  // IBS/CBS totals of the NFS-e
};

struct TLinkNFSeParam {
  int32_t Ambiente = 0;  // 0 = production, any other value = test
  std::string ProLinkURL;  // link template of production
  std::string HomLinkURL;  // link template of the test environment
  std::string NumNFSe;  // NFS-e number
  std::string CodVerificacao;  // verification code
  std::string ChaveAcesso;  // access key
  std::string ValorServico;  // service amount as text
  std::string CNPJ;  // provider CNPJ
  std::string InscMun;  // provider municipal registration
  std::string xMunicipio;  // municipality name
  std::string ID;  // identifier
};


// ===== The note ===========================================================================

struct TNFSe {
  int32_t Situacao = 0;  // situation code of the note as the provider reports it
  TStatusNFSe SituacaoNfse = TStatusNFSe::snNormal;  // state of the NFS-e; default snNormal
  std::string NomeArq;  // name of the file the note was read from or saved to; emptied by Clear
  TInfID InfID;  // identifier (Id attribute) of the note element
  TIdentificacaoRps IdentificacaoRps;  // number, series and type of the RPS; Clear sets its type to trRPS
  TDateTime DataEmissao = 0;  // issue date-time; 0 after Clear
  TnfseNaturezaOperacao NaturezaOperacao = TnfseNaturezaOperacao::no1;  // nature of the operation; default no1
  // The nature as the free text a layout carries where it gives no code ("Prestacao de servicos"),
  // written back as read; empty where the nature is a code.
  std::string xNaturezaOperacao;
  TnfseRegimeEspecialTributacao RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retNenhum;  // special tax regime; default retNenhum
  TnfseSimNao OptanteSimplesNacional = TnfseSimNao::snNao;  // opts into the Simples Nacional; default snNao
  TnfseSimNao OptanteMEISimei = TnfseSimNao::snNao;  // micro-entrepreneur (MEI/SIMEI) option; default snNao
  TDateTime DataOptanteSimplesNacional = 0;  // date of the Simples Nacional option
  TLogradouroLocalPrestacaoServico LogradouLocalPrestacaoServico = TLogradouroLocalPrestacaoServico::llpTomador;  // whose street is the place of service (the name is spelled so); default llpTomador
  TnfseSimNao IncentivadorCultural = TnfseSimNao::snNao;  // cultural incentive; default snNao
  TnfseSimNao Producao = TnfseSimNao{};  // flag Producao of the layouts that carry it
  TStatusRPS StatusRps = TStatusRPS::srNormal;  // state of the RPS; default srNormal
  TIdentificacaoRps RpsSubstituido;  // identification of the RPS this one replaces; Clear empties number and series and sets type trRPS
  TDateTime DataEmissaoRps = 0;  // issue date-time of the RPS
  // The zone offset ("-03:00") the issue date-time was read with, written back as read; empty for
  // a value set here, which takes the zone of the provider's state.
  std::string DataEmissaoRpsFuso;
  std::string SeriePrestacao;  // service series
  TDadosServico Servico;  // the service, its values and items
  TQuartoCollection Quartos;  // hotel rooms (lodging services)
  TDadosPrestador Prestador;  // service provider
  TDadosTomador Tomador;  // service taker
  TDadosIntermediario Intermediario;  // intermediary of the service
  TDadosConstrucaoCivil ConstrucaoCivil;  // construction-work data
  TnfseSimNao DeducaoMateriais = TnfseSimNao{};  // materials are deducted
  TCondicaoPagamento CondicaoPagamento;  // payment terms and instalments
  TDateTime DataPagamento = 0;  // payment date
  std::string Numero;  // NFS-e number; emptied by Clear
  std::string CodigoVerificacao;  // verification code of the NFS-e; emptied by Clear
  TDateTime Competencia = 0;  // accrual date; 0 after Clear
  std::string NfseSubstituida;  // number of the NFS-e this one replaces; emptied by Clear
  std::string OutrasInformacoes;  // other information text; emptied by Clear
  std::string InformacoesComplementares;  // complementary information text; emptied by Clear
  double ValorCredito = 0;  // credit amount granted by the NFS-e; 0 after Clear
  TIdentificacaoOrgaoGerador OrgaoGerador;  // municipality and state of the issuing body
  TValoresNfse ValoresNfse;  // values as computed by the municipality
  std::string ChaveAcesso;  // access key of the NFS-e
  std::string Link;  // address at which the NFS-e can be viewed
  std::string NumeroLote;  // batch number the RPS was sent in
  std::string DescricaoCodigoTributacaoMunicipio;  // description of the municipal tax code
  TDateTime dhRecebimento = 0;  // date-time the provider received the RPS
  TConfirmacaoCancelamento NfseCancelamento;  // cancellation confirmation; Clear sets its DataHora to 0
  std::string NfseSubstituidora;  // number of the NFS-e that replaced this one; emptied by Clear
  std::string MotivoCancelamento;  // cancellation reason text
  std::string JustificativaCancelamento;  // cancellation justification text
  std::string CodigoCancelamento;  // cancellation code
  std::string IdentificacaoRemessa;  // identification of the remittance
  int32_t cNFSe = 0;  // numeric NFS-e code
  std::string refNF;  // reference to a note
  TTipoEmissao TipoEmissao = TTipoEmissao::teNormalNFSe;  // emission form; default teNormalNFSe
  TEmpreitadaGlobal EmpreitadaGlobal = TEmpreitadaGlobal::EgOutros;  // global contract; default EgOutros
  std::string ModeloNFSe;  // model of the note; emptied by Clear
  TnfseCanhoto Canhoto = TnfseCanhoto::tcNenhum;  // where the stub is printed; default tcNenhum
  TDadosTransportadora Transportadora;  // carrier data
  TDespesaCollection Despesa;  // expenses
  TnfseSimNao infAdicAT = TnfseSimNao{};  // flag infAdicAT of the layouts that carry it
  std::string TipoRecolhimento;  // collection type text
  TemailCollection email;  // further e-mail addresses for copies
  TTipoTributacaoRPS TipoTributacaoRPS = TTipoTributacaoRPS{};  // taxation type of the RPS
  std::string Assinatura;  // signature text of the layouts that carry one in the note
  TnfseSimNao Transacao = TnfseSimNao{};  // flag Transacao of the layouts that carry it
  TRegRec RegRec = TRegRec{};  // collection regime
  TFrmRec FrmRec = TFrmRec{};  // collection form
  TDateTime DataFatoGerador = 0;  // date of the taxable event
  double PercentualCargaTributaria = 0;  // total tax burden, percent
  double ValorCargaTributaria = 0;  // total tax burden, amount
  double PercentualCargaTributariaMunicipal = 0;  // municipal tax burden, percent
  double ValorCargaTributariaMunicipal = 0;  // municipal tax burden, amount
  double PercentualCargaTributariaEstadual = 0;  // state tax burden, percent
  double ValorCargaTributariaEstadual = 0;  // state tax burden, amount
  int32_t TipoNota = 0;  // note type code
  std::string SiglaUF;  // state abbreviation
  int32_t EspecieDocumento = 0;  // document kind code
  int32_t SerieTalonario = 0;  // booklet series
  int32_t FormaPagamento = 0;  // payment form code
  int32_t NumeroParcelas = 0;  // number of instalments
  int32_t id_sis_legado = 0;  // identifier in the issuer's own system
  TSituacaoTrib SituacaoTrib = TSituacaoTrib{};  // tax situation
  TGenericosCollection Genericos;  // free title/description pairs
  std::string verAplic;  // version of the issuing application; emptied by Clear
  TtpEmit tpEmit = TtpEmit::tePrestador;  // who issues the DPS; default tePrestador
  TOptanteSN OptanteSN = TOptanteSN::osnNaoOptante;  // Simples Nacional status of the national layout; default osnNaoOptante
  TRegimeApuracaoSN RegimeApuracaoSN = TRegimeApuracaoSN::raFederaisMunicipalpeloSN;  // Simples Nacional assessment regime; default raFederaisMunicipalpeloSN
  TSubstituicao subst;  // substitution data
  TcMotivoEmisTI cMotivoEmisTI = TcMotivoEmisTI::meNenhum;  // reason the taker or intermediary issues; default meNenhum
  std::string cLocEmi;  // code of the place of issue
  TIBSCBSDPS IBSCBS;  // IBS/CBS data of the DPS
  TinfNFSe infNFSe;  // NFS-e data of the national layout
  std::string EqptoRecibo;  // receipt equipment identification
  TDateTime Vencimento = 0;  // due date
  TtpXML tpXML = TtpXML::txmlRPS;  // which document the XML held is: RPS, NFS-e or mirror; default txmlRPS
  TDadosPrestador Emitente;  // issuer data, same shape as Prestador
  int32_t QtdReg30 = 0;  // count of type-30 records of the layouts built from numbered records
  double ValReg30 = 0;  // total value of the type-30 records
  int32_t QtdReg40 = 0;  // count of type-40 records
  int32_t QtdReg50 = 0;  // count of type-50 records

  // Resets the identifying data of the note for a reader that fills it anew: numbers, codes and
  // dates, the RPS identification and the states; empties the lists of items, deductions,
  // instalments, rooms, e-mails, expenses and generic pairs. The parties, the service's
  // description, totals and values, the construction and payment data, the further taxes, the
  // deduction documents and the national and tax-reform groups keep what they hold.
  void Clear();

  // The address at which the note can be viewed: the link template of the environment
  // (HomLinkURL unless Ambiente is 0) with its placeholders filled. A parameter left empty is
  // filled from the note (and keeps that value afterwards); a value set beforehand wins. Empty
  // without a parameter object.
  std::string LinkNFSe(TLinkNFSeParam* P);
};

}  // namespace orvo::nfse
