// nfse_legacy/model/pnfs_nfse.h — one RPS or NFS-e of the older component in memory: its
// identification, provider, taker, intermediary, service with values, items and deductions,
// civil-construction and carrier data, payment terms, expenses, lodging rooms, and what the city
// hall returns (number, verification code, link, protocol, cancellation); besides, the groups the
// reply readers build on their own. Plain data: the readers fill it, the writers read it.
//
// Every group is a value owned by its parent and lives as long as it, so a path such as
// Nota.PrestadorServico.IdentificacaoPrestador.Endereco never meets an absent group, and a group
// reached through two paths (the two addresses of PrestadorServico) is two objects. Copying a
// note or a group copies everything under it.
//
// The repeated groups are owning lists: New and Add append an item made with its defaults and
// return it; GetItem and SetItem outside 0 to Count - 1 raise rtl::EListError; SetItem frees the
// item it replaces. Assigning a list to a field (Nota.Servico.ItemServico = outra...) refills the
// field's own list with copies of the given items, so every item has exactly one owner.
//
// Defaults: every number 0, every text empty, every date-time 0 (no date), every enumeration its
// first value — so several yes/no and withholding fields start at "yes"/"withheld" — except where
// a field's initialiser says otherwise. The same class names exist in the multi-provider
// component with other contents: these are the older component's own.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/collection.h"
#include "nfse_legacy/codes/pnfs_conversao.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse_legacy {

using rtl::Currency;
using rtl::TDateTime;

// The owning list of a repeated group. A list made with kComAdd false (the rooms) offers New only.
template <class T, bool kComAdd = true>
class TColecaoNFSe : private foundation::TOrvoCollection<T> {
  using Base = foundation::TOrvoCollection<T>;

 public:
  // Appends an item made with its defaults and returns it (the list keeps owning it).
  T* New() { return Base::New(); }
  T* Add()
    requires kComAdd
  {
    return Base::New();
  }

  // The item at the 0-based index; rtl::EListError outside 0 to Count - 1.
  T* GetItem(int Index) const { return Base::Items(Index); }
  // Puts the item at the index, freeing the one it replaces; rtl::EListError outside 0 to
  // Count - 1, std::invalid_argument for an empty item.
  void SetItem(int Index, std::unique_ptr<T> Value) { Base::SetItem(Index, std::move(Value)); }

  // Empties the list and appends a copy of every item of the source, in order.
  void Assign(const TColecaoNFSe& Source) { Base::Assign(Source); }

  using Base::begin;
  using Base::Clear;
  using Base::Count;
  using Base::Delete;
  using Base::end;
  using Base::Items;
  using Base::operator[];
};

// ---- Small groups ------------------------------------------------------------------------

struct TInfID {
  std::string ID;  // the element's Id attribute
};

struct TIdentificacaoRps {
  std::string Numero;
  std::string Serie;
  TnfseTipoRPS Tipo = trRPS;
};

// The RPS a reply message is about: the shape of TIdentificacaoRps, another type.
struct TMsgRetornoIdentificacaoRps {
  std::string Numero;
  std::string Serie;
  TnfseTipoRPS Tipo = trRPS;
};

struct TIdentificacaoNfse {
  std::string Numero;
  std::string Cnpj;
  std::string InscricaoMunicipal;
  std::string CodigoMunicipio;
};

struct TEndereco {
  bool EnderecoInformado = false;  // an address was given
  std::string TipoLogradouro;
  std::string Endereco;  // street
  std::string Numero;
  std::string Complemento;
  std::string TipoBairro;
  std::string Bairro;
  std::string CodigoMunicipio;  // IBGE code
  std::string UF;
  std::string CEP;
  std::string xMunicipio;  // city name
  int32_t CodigoPais = 0;
  std::string xPais;  // country name
};

struct TContato {
  std::string Telefone;
  std::string Email;
  std::string DDD;  // area code
  std::string TipoTelefone;
};

// ---- Service -----------------------------------------------------------------------------

// The values of a service. A TValores of its own starts "withheld" (the first value); the one of
// a service starts "not withheld" (TDadosServico).
struct TValores {
  Currency ValorServicos;
  Currency ValorDeducoes;
  Currency ValorPis;
  Currency ValorCofins;
  Currency ValorInss;
  Currency ValorIr;
  Currency ValorCsll;
  TnfseSituacaoTributaria IssRetido = stRetencao;
  Currency ValorIss;
  Currency OutrasRetencoes;
  Currency BaseCalculo;
  double Aliquota = 0;  // ISS rate
  Currency AliquotaSN;  // Simples Nacional rate
  Currency AliquotaPis;
  Currency AliquotaCofins;
  Currency AliquotaInss;
  Currency AliquotaIr;
  Currency AliquotaCsll;
  Currency OutrosDescontos;
  Currency ValorLiquidoNfse;  // net value
  Currency ValorIssRetido;
  Currency DescontoCondicionado;
  Currency DescontoIncondicionado;
  std::string JustificativaDeducao;
  Currency valorOutrasRetencoes;  // a second other-withholdings value, beside OutrasRetencoes
  std::string DescricaoOutrasRetencoes;
  Currency ValorRepasse;  // amount passed on
  Currency ValorDespesasNaoTributaveis;
  Currency ValorTotalRecebido;
  Currency ValorTotalTributos;
};

struct TValoresNfse {
  Currency BaseCalculo;
  double Aliquota = 0;
  Currency ValorIss;
  Currency ValorLiquidoNfse;
};

// One service item.
struct TItemServicoCollectionItem {
  std::string Codigo;
  std::string Descricao;
  Currency Quantidade;
  Currency ValorUnitario;
  Currency ValorTotal;
  Currency ValorServicos;
  Currency ValorDeducoes;
  Currency ValorIss;
  double Aliquota = 0;
  Currency BaseCalculo;
  Currency DescontoCondicionado;
  Currency DescontoIncondicionado;
  std::string Discriminacao;
  TnfseSimNao Tributavel = snSim;  // the item is taxable
  Currency ValorPis;
  Currency ValorCofins;
  Currency ValorInss;
  Currency ValorIr;
  Currency ValorCsll;
  Currency QuantidadeDiaria;  // number of daily rates
  Currency ValorTaxaTurismo;  // tourism fee
  std::string CodServ;  // service code
  std::string CodLCServ;  // service-list code
  std::string Unidade = "UN";
  Currency AlicotaISSST;  // ISS rate under tax substitution
  Currency ValorISSST;
  Currency vDed;  // deduction
  Currency vBCINSS;
  Currency pRetINSS;
  Currency vRed;  // reduction
  Currency vBCRetIR;
  Currency pRetIR;
  Currency vBCCOFINS;
  Currency pRetCOFINS;
  Currency vBCCSLL;
  Currency pRetCSLL;
  Currency vBCPISPASEP;
  Currency pRetPISPASEP;
  TUnidade TipoUnidade = tuHora;
  std::string ItemListaServico;  // service-list item of this line
};
using TItemServicoCollection = TColecaoNFSe<TItemServicoCollectionItem>;

// One deduction.
struct TDeducaoCollectionItem {
  TnfseDeducaoPor DeducaoPor = dpNenhum;
  TnfseTipoDeducao TipoDeducao = tdNenhum;
  std::string CpfCnpjReferencia;  // CPF/CNPJ of the document that justifies it
  std::string NumeroNFReferencia;  // number of that invoice
  Currency ValorTotalReferencia;
  Currency PercentualDeduzir;
  Currency ValorDeduzir;
};
using TDeducaoCollection = TColecaoNFSe<TDeducaoCollectionItem>;

struct TDadosServico {
  // A service starts "not withheld".
  TValores Valores = [] {
    TValores valores;
    valores.IssRetido = stNormal;
    return valores;
  }();
  std::string ItemListaServico;  // item of the federal service list
  std::string CodigoCnae;
  std::string CodigoTributacaoMunicipio;
  std::string xCodigoTributacaoMunicipio;
  std::string Discriminacao;
  std::string CodigoMunicipio;  // IBGE code of the place of service
  int32_t CodigoPais = 0;
  TnfseExigibilidadeISS ExigibilidadeISS = exiExigivel;
  int32_t MunicipioIncidencia = 0;  // IBGE code of the municipality the tax is due to
  std::string NumeroProcesso;
  std::string xItemListaServico;  // description of the service-list item (UTF-8)
  TItemServicoCollection ItemServico;
  TnfseResponsavelRetencao ResponsavelRetencao = ptTomador;
  std::string Descricao;
  TDeducaoCollection Deducao;
  TOperacao Operacao = toSemDeducao;
  // Taxable unless the RPS says otherwise: a default of exemption would declare one nobody gave.
  TTributacao Tributacao = ttTributavel;
  std::string UFPrestacao;
  Currency ValorCargaTributaria;
  Currency PercentualCargaTributaria;
  std::string FonteCargaTributaria;
};

// One lodging room.
struct TQuartoCollectionItem {
  int32_t CodigoInternoQuarto = 0;
  int32_t QtdHospedes = 0;
  TDateTime CheckIn = 0;
  int32_t QtdDiarias = 0;
  Currency ValorDiaria;
};
// The rooms are appended with New only.
using TQuartoCollection = TColecaoNFSe<TQuartoCollectionItem, false>;

// ---- Parties -----------------------------------------------------------------------------

// The provider as the RPS identifies it, with the web credentials some layouts carry in it.
struct TIdentificacaoPrestador {
  std::string Cnpj;
  std::string InscricaoMunicipal;
  std::string Token;
  std::string Senha;
  std::string FraseSecreta;
  int32_t cUF = 0;  // IBGE code of the UF
  std::string InscricaoEstadual;
  std::string ChaveAcesso;
  int32_t Usuario = 0;
  std::string CNPJ_Prefeitura;
  Currency ValorReceitaBruta;
  TDateTime DataInicioAtividade = 0;
  std::string crc;  // accountant's registration
  std::string crc_estado;  // and its UF
  std::string RazaoSocial;
  std::string Fantasia;
  TEndereco Endereco;
  std::string Telefone;
  std::string Email;
  std::string Key;
  std::string Auth;
  std::string RequestId;
  int32_t Resposta = 0;
};

// The provider as the NFS-e prints it: its identification has an address of its own, apart from
// Endereco.
struct TDadosPrestador {
  TIdentificacaoPrestador IdentificacaoPrestador;
  std::string RazaoSocial;
  std::string NomeFantasia;
  TEndereco Endereco;
  TContato Contato;
};

struct TIdentificacaoTomador {
  std::string CpfCnpj;
  std::string InscricaoMunicipal;
  std::string InscricaoEstadual;
  std::string DocTomadorEstrangeiro;
  std::string Tipo;  // kind of taker
};

struct TDadosTomador {
  TIdentificacaoTomador IdentificacaoTomador;
  std::string RazaoSocial;
  TEndereco Endereco;
  TContato Contato;
  TnfseSimNao AtualizaTomador = snSim;
  TnfseSimNao TomadorExterior = snSim;
  std::string NifTomador;  // foreign tax id
};

// The intermediary; its withholding starts "withheld", unlike the service's.
struct TIdentificacaoIntermediarioServico {
  std::string RazaoSocial;
  std::string CpfCnpj;
  std::string InscricaoMunicipal;
  TnfseSituacaoTributaria IssRetido = stRetencao;
  std::string EMail;
};

struct TIdentificacaoOrgaoGerador {
  std::string CodigoMunicipio;  // IBGE code
  std::string Uf;
};

struct TDadosConstrucaoCivil {
  std::string CodigoObra;
  std::string Art;  // technical-responsibility record
  std::string LogradouroObra;
  std::string ComplementoObra;
  std::string NumeroObra;
  std::string BairroObra;
  std::string CEPObra;
  std::string CodigoMunicipioObra;
  std::string UFObra;
  int32_t CodigoPaisObra = 0;
  std::string xPaisObra;
  std::string nCei;
  std::string nProj;
  std::string nMatri;
  std::string nNumeroEncapsulamento;
};

// ---- Payment, carrier, expenses, signing parameters --------------------------------------

// One instalment.
struct TParcelasCollectionItem {
  TnfseCondicaoPagamento Condicao = cpAVista;
  int32_t Parcela = 0;
  TDateTime DataVencimento = 0;
  Currency Valor;
};
using TParcelasCollection = TColecaoNFSe<TParcelasCollectionItem>;

struct TCondicaoPagamento {
  TnfseCondicaoPagamento Condicao = cpAVista;
  int32_t QtdParcela = 0;
  TParcelasCollection Parcelas;
};

struct TemailCollectionItem {
  std::string emailCC;
};
using TemailCollection = TColecaoNFSe<TemailCollectionItem>;

struct TDadosTransportadora {
  std::string xNomeTrans;
  std::string xCpfCnpjTrans;
  std::string xInscEstTrans;
  std::string xPlacaTrans;
  std::string xEndTrans;
  int32_t cMunTrans = 0;  // IBGE code
  std::string xMunTrans;
  std::string xUFTrans;
  int32_t cPaisTrans = 0;
  std::string xPaisTrans;
  TnfseFrete vTipoFreteTrans = tfPrestador;
};

struct TDespesaCollectionItem {
  std::string nItemDesp;
  std::string xDesp;
  TDateTime dDesp = 0;
  Currency vDesp;
};
using TDespesaCollection = TColecaoNFSe<TDespesaCollectionItem>;

struct TAssinaComChaveParamsCollectionItem {
  std::string Param;
  std::string Conteudo;
};
using TAssinaComChaveParamsCollection = TColecaoNFSe<TAssinaComChaveParamsCollectionItem>;

// ---- Cancellation and reply records ------------------------------------------------------

struct TPedidoCancelamento {
  TInfID InfID;
  TIdentificacaoNfse IdentificacaoNfse;
  std::string CodigoCancelamento;
};

struct TConfirmacaoCancelamento {
  TInfID InfID;
  TPedidoCancelamento Pedido;
  TDateTime DataHora = 0;  // when the cancellation was confirmed
};

struct TSubstituicaoNfse {
  TInfID InfID;
  std::string NfseSubstituidora;
};

// The batch information of a reply.
struct TInformacoesLote {
  std::string NumeroLote;
  std::string InscricaoPrestador;
  std::string CPFCNPJRemetente;
  TDateTime DataEnvioLote = 0;
  int32_t QtdNotasProcessadas = 0;
  int32_t TempoProcessamento = 0;
  Currency ValorTotalServico;
};

// The NFS-e and RPS key pair of a reply.
struct TChaveNFeRPS {
  std::string InscricaoPrestador;
  std::string Numero;
  std::string CodigoVerificacao;
  std::string Link;
  std::string SerieRPS;
  std::string NumeroRPS;
};

// ---- The note ----------------------------------------------------------------------------

struct TNFSe {
  std::string NomeArq;  // file the document was read from or is saved to
  TInfID InfID;
  TIdentificacaoRps IdentificacaoRps;
  TDateTime DataEmissao = 0;
  TDateTime DataEmissaoRps = 0;
  TDateTime HoraEmissaoRps = 0;  // for layouts that carry the time apart
  TnfseNaturezaOperacao NaturezaOperacao = no1;
  TnfseRegimeEspecialTributacao RegimeEspecialTributacao = retNenhum;
  TnfseSimNao OptanteSimplesNacional = snNao;
  TnfseSimNao OptanteMEISimei = snNao;
  TDateTime DataOptanteSimplesNacional = 0;
  TnfseLogradouroLocalPrestacaoServico LogradouLocalPrestacaoServico = llpTomador;
  TnfseSimNao IncentivadorCultural = snNao;
  TnfseSimNao Producao = snSim;  // production (snSim) or test (snNao)
  TnfseStatusRPS Status = srNormal;
  TIdentificacaoRps RpsSubstituido;
  std::string SeriePrestacao;
  TDadosServico Servico;
  TQuartoCollection Quartos;
  TIdentificacaoPrestador Prestador;  // the provider as the RPS carries it
  TDadosTomador Tomador;
  TIdentificacaoIntermediarioServico IntermediarioServico;
  TDadosConstrucaoCivil ConstrucaoCivil;
  TnfseSimNao DeducaoMateriais = snSim;
  TCondicaoPagamento CondicaoPagamento;
  std::string Numero;
  std::string CodigoVerificacao;
  std::string Competencia;
  std::string NfseSubstituida;
  std::string OutrasInformacoes;
  std::string InformacoesComplementares;
  Currency ValorCredito;
  TDadosPrestador PrestadorServico;  // the provider as the NFS-e prints it
  TIdentificacaoOrgaoGerador OrgaoGerador;
  TValoresNfse ValoresNfse;
  std::string Autenticador;
  std::string Link;
  std::string NumeroLote;
  std::string Protocolo;
  TDateTime dhRecebimento = 0;
  std::string Situacao;
  std::string XML;  // the document's XML, as UTF-8 bytes
  TConfirmacaoCancelamento NfseCancelamento;
  std::string NfseSubstituidora;
  std::string MotivoCancelamento;
  std::string ChaveNFSe;
  TnfseTEmissao TipoEmissao = teNormalNFSe;
  TnfseTEmpreitadaGlobal EmpreitadaGlobal = EgOutros;
  std::string ModeloNFSe = "55";
  TnfseSimNao Cancelada = snNao;
  TnfseCanhoto Canhoto = tcNenhum;
  TDadosTransportadora Transportadora;
  TDespesaCollection Despesa;
  std::string TipoRecolhimento;
  TemailCollection email;
  TnfseTTributacaoRPS TipoTributacaoRPS = ttTribnoMun;
  TAssinaComChaveParamsCollection AssinaComChaveParams;
  int32_t id_sis_legado = 0;
  std::string Assinatura;
  TnfseRegRec RegRec = regNenhum;
  TnfseFrmRec FrmRec = frmNenhum;
  double PercentualCargaTributaria = 0;
  double ValorCargaTributaria = 0;
  double PercentualCargaTributariaMunicipal = 0;
  double ValorCargaTributariaMunicipal = 0;
  double PercentualCargaTributariaEstadual = 0;
  double ValorCargaTributariaEstadual = 0;
};

}  // namespace orvo::nfse_legacy
