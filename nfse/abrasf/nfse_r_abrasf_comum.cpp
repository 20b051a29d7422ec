// nfse/abrasf/nfse_r_abrasf_comum.cpp — the reading both ABRASF layouts share.
#include "nfse/abrasf/nfse_r_abrasf_comum.h"

#include <stdexcept>

#include "dfe/xml/campos_da_leitura.h"
#include "foundation/util_strings.h"
#include "nfse/abrasf/nfse_abrasf_ini.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

// ---- Document --------------------------------------------------------------------------------

TNFSeR_ABRASF::TNode TNFSeR_ABRASF::AbrirXml() {
  FQuebradeLinha = Owner().ConfigGeral().QuebradeLinha;
  if (Arquivo.empty()) throw std::runtime_error("Arquivo xml não carregado.");
  CarregarIniParamsTab(true);
  Arquivo = NormatizarXml(Arquivo);
  tpXML = XmlEhNFSe(Arquivo) ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
  AnalisarArquivo();
  TNode raiz = Document().Root();
  if (!raiz) throw std::runtime_error("Arquivo xml vazio.");

  NFSe->Clear();
  NFSe->tpXML = tpXML;
  return raiz;
}

bool TNFSeR_ABRASF::FecharXml(bool AResultado) {
  ExtrairItensDaDiscriminacao(NFSe->Servico.Discriminacao);
  Document().Clear();
  return AResultado;
}

// ---- Typed reads ---------------------------------------------------------------------------------

namespace {

using TLeitor = TNFSeR_ABRASF;
using TNode = TLeitor::TNode;
using TCampos = TLeitor::TCamposComuns;

// Number, series and type of the RPS identification AIdentificacao of the note.
template <auto AIdentificacao>
std::span<const TCampos::TCampo> CamposDeRps() {
  static const TCampos::TCampo kCampos[] = {
      {.Chave = "Numero", .Tag = "Numero", .Texto = &CampoDaNota<AIdentificacao, &TIdentificacaoRps::Numero>},
      {.Chave = "Serie", .Tag = "Serie", .Texto = &CampoDaNota<AIdentificacao, &TIdentificacaoRps::Serie>},
      {.Chave = "Tipo", .Ler = [](TLeitor& l, TNode g) {
         CampoDaNota<AIdentificacao, &TIdentificacaoRps::Tipo>(*l.NFSe) =
             l.LerCodigoDoProvedor(g, "Tipo", &IOrvoNFSeXProvider::StrToTipoRPS);
       }},
  };
  return kCampos;
}

template <auto AMembro>
constexpr auto CampoDaNfseCancelada =
    &CampoDaNota<&TNFSe::NfseCancelamento, &TConfirmacaoCancelamento::Pedido, &TPedidoCancelamento::IdentificacaoNfse, AMembro>;

// Telephone and e-mail of the contact AContato of a party (the provider's, the taker's).
template <auto AParte, auto AContato>
std::span<const TCampos::TCampo> CamposDeContato() {
  static const TCampos::TCampo kCampos[] = {
      {.Chave = "Telefone", .Tag = "Telefone", .Texto = &CampoDaNota<AParte, AContato, &TContato::Telefone>},
      {.Chave = "Email", .Tag = "Email", .Texto = &CampoDaNota<AParte, AContato, &TContato::Email>},
  };
  return kCampos;
}

}  // namespace

const TCamposAbrasfComuns& TNFSeR_ABRASF::CamposDoModelo() {
  static const TCamposAbrasfComuns kCampos{
      .CamposConstrucaoCivil = TCamposComuns(
          "ConstrucaoCivil",
          {
              {.Chave = "CodigoObra", .Tag = "CodigoObra",
               .Texto = &CampoDaNota<&TNFSe::ConstrucaoCivil, &TDadosConstrucaoCivil::CodigoObra>},
              {.Chave = "Art", .Tag = "Art", .Texto = &CampoDaNota<&TNFSe::ConstrucaoCivil, &TDadosConstrucaoCivil::Art>},
          },
          "ContrucaoCivil"),
      .CamposIdentificacaoRps = TCamposComuns("IdentificacaoRps", CamposDeRps<&TNFSe::IdentificacaoRps>()),
      .CamposRpsSubstituido = TCamposComuns("RpsSubstituido", CamposDeRps<&TNFSe::RpsSubstituido>()),
      .CamposOrgaoGerador = TCamposComuns(
          "OrgaoGerador",
          {
              {.Chave = "CodigoMunicipio", .Tag = "CodigoMunicipio",
               .Texto = &CampoDaNota<&TNFSe::OrgaoGerador, &TIdentificacaoOrgaoGerador::CodigoMunicipio>},
              {.Chave = "Uf", .Tag = "Uf", .Texto = &CampoDaNota<&TNFSe::OrgaoGerador, &TIdentificacaoOrgaoGerador::Uf>},
          }),
      .CamposContatoPrestador = TCamposComuns("Contato", CamposDeContato<&TNFSe::Prestador, &TDadosPrestador::Contato>()),
      .CamposContatoTomador = TCamposComuns("Contato", CamposDeContato<&TNFSe::Tomador, &TDadosTomador::Contato>()),
      .CamposSubstituicaoNfse = TCamposComuns(
          "SubstituicaoNfse",
          {
              {.Chave = "NfseSubstituidora", .Tag = "NfseSubstituidora", .Texto = &CampoDaNota<&TNFSe::NfseSubstituidora>},
              // Read after the cancellation: a note both cancelled and replaced ends as replaced.
              {.Chave = "Situacao", .Ler = [](TLeitor& l, TNode) {
                 if (!l.NFSe->NfseSubstituidora.empty()) l.NFSe->SituacaoNfse = TStatusNFSe::snSubstituido;
               }},
          }),
      .CamposInfPedidoCancelamento = TCamposComuns(
          "InfPedidoCancelamento",
          {
              {.Chave = "IdentificacaoNfse", .Ler = [](TLeitor& l, TNode g) { l.CamposIdentificacaoNfseCancelada.LerGrupo(l, g); }},
              {.Chave = "CodigoCancelamento", .Tag = "CodigoCancelamento",
               .Texto = &CampoDaNota<&TNFSe::NfseCancelamento, &TConfirmacaoCancelamento::Pedido,
                                     &TPedidoCancelamento::CodigoCancelamento>},
          }),
      .CamposIdentificacaoNfseCancelada = TCamposComuns(
          "IdentificacaoNfse",
          {
              {.Chave = "Numero", .Tag = "Numero", .Texto = CampoDaNfseCancelada<&TIdentificacaoNfse::Numero>},
              {.Chave = "Cnpj", .Tag = "Cnpj", .Texto = CampoDaNfseCancelada<&TIdentificacaoNfse::Cnpj>},
              {.Chave = "InscricaoMunicipal", .Tag = "InscricaoMunicipal",
               .Texto = CampoDaNfseCancelada<&TIdentificacaoNfse::InscricaoMunicipal>},
              {.Chave = "CodigoMunicipio", .Tag = "CodigoMunicipio",
               .Texto = CampoDaNfseCancelada<&TIdentificacaoNfse::CodigoMunicipio>},
          }),
  };
  return kCampos;
}

TNFSeR_ABRASF::TNFSeR_ABRASF(IOrvoNFSeXProvider& AOwner) : TNFSeRClass(AOwner), TCamposAbrasfComuns(CamposDoModelo()) {}

rtl::Variant TNFSeR_ABRASF::ConteudoDe(TNode AGrupo, std::string_view ANome, dfe::TOrvoTipoCampo ATipo) {
  return Conteudo(AGrupo, ANome, ATipo);
}

std::string TNFSeR_ABRASF::TextoTratado(std::string ATexto, TTratamentoTexto ATratamento) const {
  switch (ATratamento) {
    case TTratamentoTexto::Nenhum:
      return ATexto;
    case TTratamentoTexto::Quebras:
      return foundation::SubstituirTextoRapido(ATexto, FQuebradeLinha, "\r\n");
    case TTratamentoTexto::SemAmp:
      return foundation::SubstituirTextoRapido(ATexto, "&amp;", "&");
    case TTratamentoTexto::Informacoes:
      return foundation::SubstituirTextoRapido(
          foundation::SubstituirTextoRapido(ATexto, "&lt;br&gt;", FQuebradeLinha), FQuebradeLinha, "\r\n");
  }
  return ATexto;
}

std::string TNFSeR_ABRASF::IdentificadorDe(TNode ANode) {
  const std::string& identificador = Owner().ConfigGeral().Identificador;
  const dfe::TOrvoXmlAttribute* id = identificador.empty() ? nullptr : ANode->Attributes().GetItem(identificador);
  return id ? rtl::Trim(id->Content()) : std::string();
}

double TNFSeR_ABRASF::Aliquota(TNode ANode, std::string_view ANome) {
  return rtl::VarToDouble(Conteudo(ANode, ANome, dfe::TOrvoTipoCampo::tcDe4));
}

std::string TNFSeR_ABRASF::CpfCnpjDoGrupo(TNode ANode) {
  TNode doc = Filho(ANode, "CpfCnpj");
  if (!doc) return {};
  std::string numero = Texto(doc, "Cpf");
  return numero.empty() ? Texto(doc, "Cnpj") : numero;
}

int TNFSeR_ABRASF::CodigoDoMunicipio(const std::string& ACodigo) {
  int32_t codigo = 0;
  return rtl::TryStrToInt(rtl::Trim(ACodigo), codigo) ? codigo : 0;
}

int TNFSeR_ABRASF::CodigoDoMunicipioEstrito(TNode AGrupo, std::string_view ATag, std::string_view AAlternativa,
                                            const std::string& ACodigo) {
  const std::string codigo = rtl::Trim(ACodigo);
  const std::optional<int64_t> numero = dfe::InteiroEstritoDoTexto(codigo);
  if (!numero) {
    const std::string_view tag = AAlternativa.empty() || Filho(AGrupo, ATag) || !Filho(AGrupo, AAlternativa) ? ATag : AAlternativa;
    throw EOrvoNFSeCampoInvalido(
        dfe::MensagemDeCampoInvalido(AGrupo ? AGrupo->LocalName() : std::string(), tag, codigo));
  }
  return static_cast<int>(*numero);
}

std::string TNFSeR_ABRASF::NomeComUF(int ACodigo) const {
  std::string uf, nome;
  LerMunicipioIbge(ACodigo, uf, nome);
  // A code the table lacks gives no name at all, rather than a lone "/".
  return nome.empty() ? std::string() : nome + "/" + uf;
}

// ---- Groups --------------------------------------------------------------------------------------

void TNFSeR_ABRASF::ExtrairIdentificacaoRps(TNode ANode) { CamposIdentificacaoRps.LerGrupo(*this, ANode); }

void TNFSeR_ABRASF::ExtrairRpsSubstituido(TNode ANode) { CamposRpsSubstituido.LerGrupo(*this, ANode); }

void TNFSeR_ABRASF::ExtrairOrgaoGerador(TNode ANode) { CamposOrgaoGerador.LerGrupo(*this, ANode); }

void TNFSeR_ABRASF::ExtrairContatoPrestador(TNode ANode) { CamposContatoPrestador.LerGrupo(*this, ANode); }

void TNFSeR_ABRASF::ExtrairContatoTomador(TNode ANode) { CamposContatoTomador.LerGrupo(*this, ANode); }

void TNFSeR_ABRASF::LerConstrucaoCivil(TNode ANode) { CamposConstrucaoCivil.LerGrupo(*this, ANode); }

void TNFSeR_ABRASF::ExtrairNfseSubstituicao(TNode ANode) {
  if (TNode substituicao = Filho(ANode, "NfseSubstituicao")) ExtrairSubstituicaoNfse(substituicao);
}

void TNFSeR_ABRASF::ExtrairSubstituicaoNfse(TNode ANode) { CamposSubstituicaoNfse.LerGrupo(*this, ANode); }

// ---- INI sections ----------------------------------------------------------------------------------

void TNFSeR_ABRASF::LerSecaoIdentificacaoNFSe(const rtl::TMemIniFile& AINIRec) {
  abrasf::LerIdentificacaoNFSe(AINIRec, *NFSe);
}

void TNFSeR_ABRASF::LerSecaoRpsSubstituido(const rtl::TMemIniFile& AINIRec) {
  abrasf::LerRpsSubstituido(AINIRec, *NFSe, Owner());
}

void TNFSeR_ABRASF::LerSecaoNFSeCancelamento(const rtl::TMemIniFile& AINIRec) {
  abrasf::LerNFSeCancelamento(AINIRec, *NFSe);
}

void TNFSeR_ABRASF::LerSecaoConstrucaoCivil(const rtl::TMemIniFile& AINIRec) {
  abrasf::LerConstrucaoCivil(AINIRec, *NFSe);
}

void TNFSeR_ABRASF::LerSecaoOrgaoGerador(const rtl::TMemIniFile& AINIRec) {
  abrasf::LerOrgaoGerador(AINIRec, *NFSe);
}

}  // namespace orvo::nfse
