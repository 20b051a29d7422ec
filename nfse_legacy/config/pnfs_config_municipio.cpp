// Loading a municipality into the older NFS-e settings: the city list "Cidades.ini" names the
// municipality's provider and a few municipality values; the provider's own file (named after
// the provider text of the city list) gives its addresses, namespaces, SOAP actions, signing
// flags, schema names, message templates, envelopes and reply groups.
#include <memory>
#include <string>

#include "foundation/base.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "nfse_legacy/codes/pnfs_provedores.h"
#include "nfse_legacy/config/pnfs_arquivos_parametro.h"
#include "nfse_legacy/config/pnfs_configuracoes.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse_legacy {

namespace {

std::string MunicipioTrocarNomeURL(const std::string& texto, const char* marcador, const std::string& nome) {
  return foundation::SubstituirTextoRapido(texto, marcador, nome);
}

// A template written as numbered lines "Texto1", "Texto2"... joined with nothing between; it
// ends before the first line that is missing, empty or exactly "FIM".
std::string MunicipioLerModelo(const rtl::TMemIniFile& ini, const std::string& secao) {
  std::string texto;
  for (int n = 1;; ++n) {
    const std::string* linha = ini.FindValue(secao, "Texto" + std::to_string(n));
    if (linha == nullptr || linha->empty() || *linha == "FIM") break;
    texto += *linha;
  }
  return texto;
}

// The request elements a service section names when it gives none.
struct MunicipioElementosPadrao {
  const char* secao;
  TParamEnvelope TConfigEnvelope::*envelope;
  const char* TagGrupo;
  const char* TagElemento;
  const char* DocElemento;
  const char* InfElemento;
};

const MunicipioElementosPadrao kMunicipioServicos[] = {
    {"Recepcionar", &TConfigEnvelope::Recepcionar, "EnviarLoteRpsEnvio", "LoteRps", "", ""},
    {"Teste", &TConfigEnvelope::Teste, "EnviarLoteRpsEnvio", "LoteRps", "", ""},
    {"ConsSit", &TConfigEnvelope::ConsSit, "ConsultarSituacaoLoteRpsEnvio", "", "ConsultarSituacaoLoteRpsEnvio", ""},
    {"ConsLote", &TConfigEnvelope::ConsLote, "ConsultarLoteRpsEnvio", "", "", ""},
    {"ConsNFSeRps", &TConfigEnvelope::ConsNFSeRps, "ConsultarNfseRpsEnvio", "", "", ""},
    {"ConsNFSe", &TConfigEnvelope::ConsNFSe, "ConsultarNfseEnvio", "", "", ""},
    {"Cancelar", &TConfigEnvelope::Cancelar, "CancelarNfseEnvio", "", "Pedido", ""},
    {"Gerar", &TConfigEnvelope::Gerar, "GerarNfseEnvio", "Rps", "", ""},
    {"RecSincrono", &TConfigEnvelope::RecSincrono, "EnviarLoteRpsSincronoEnvio", "LoteRps", "", ""},
    {"Substituir", &TConfigEnvelope::Substituir, "SubstituirNfseEnvio", "", "Pedido", "InfPedidoCancelamento"},
    {"AbrirSessao", &TConfigEnvelope::AbrirSessao, "", "", "", ""},
    {"FecharSessao", &TConfigEnvelope::FecharSessao, "", "", "", ""},
    {"ConsURL", &TConfigEnvelope::ConsURL, "ConsultarUrlVisualizacaoNfseEnvio", "", "ConsultarUrlVisualizacaoNfseEnvio",
     ""},
};

struct MunicipioChaveTexto {
  const char* chave;
  std::string* destino;
};

struct MunicipioChaveFlag {
  const char* chave;
  bool* destino;
};

// One address of a service: its key and its homologation and production fields, by name.
struct MunicipioEndereco {
  const char* chave;
  std::string TConfigURL::*hom;
  std::string TConfigURL::*pro;
};

// The other addresses, in the order they are read after the reception one.
const MunicipioEndereco kMunicipioEnderecos[] = {
    {"ConsultaSitLoteRPS", &TConfigURL::HomConsultaSitLoteRPS, &TConfigURL::ProConsultaSitLoteRPS},
    {"ConsultaLoteRPS", &TConfigURL::HomConsultaLoteRPS, &TConfigURL::ProConsultaLoteRPS},
    {"ConsultaNFSeRPS", &TConfigURL::HomConsultaNFSeRPS, &TConfigURL::ProConsultaNFSeRPS},
    {"ConsultaNFSe", &TConfigURL::HomConsultaNFSe, &TConfigURL::ProConsultaNFSe},
    {"CancelaNFSe", &TConfigURL::HomCancelaNFSe, &TConfigURL::ProCancelaNFSe},
    {"GerarNFSe", &TConfigURL::HomGerarNFSe, &TConfigURL::ProGerarNFSe},
    {"RecepcaoSincrono", &TConfigURL::HomRecepcaoSincrono, &TConfigURL::ProRecepcaoSincrono},
    {"SubstituiNFSe", &TConfigURL::HomSubstituiNFSe, &TConfigURL::ProSubstituiNFSe},
    {"AbrirSessao", &TConfigURL::HomAbrirSessao, &TConfigURL::ProAbrirSessao},
    {"FecharSessao", &TConfigURL::HomFecharSessao, &TConfigURL::ProFecharSessao},
    {"ConsultaURL", &TConfigURL::HomConsultaURL, &TConfigURL::ProConsultaURL},
};

}  // namespace

void TGeralConfNFSe::SetConfigMunicipio() {
  const std::string codigo = std::to_string(FCodigoMunicipio);
  const std::string sufixo = "_" + codigo;

  // The city list: the configured folder's only; without one the program folder's (which is then
  // stored as the folder) or the built-in copy (the folder stays empty, so the readers of the
  // list follow the same rule).
  std::string procurado;
  const auto cidades = LocalizarArquivoParametroNFSe(PathIniCidades, foundation::PastaDoPrograma(), "Cidades.ini",
                                                     false, procurado);
  if (!cidades) throw foundation::EOrvoException("Arquivo de Parâmetro não encontrado: " + procurado);
  if (PathIniCidades.empty() && !cidades->Embutido()) PathIniCidades = foundation::PastaDoPrograma();
  {
    const std::unique_ptr<rtl::TMemIniFile> lista = AbrirArquivoParametroNFSe(*cidades);
    auto ler = [&](const char* chave, const char* padrao = "") { return lista->ReadString(codigo, chave, padrao); };
    FxProvedor = ler("Provedor");
    bool ok = false;
    // Fortaleza's provider speaks Ginfes but keeps a file of its own.
    FProvedor = TextoParaProvedorNFSe(ok, FxProvedor == "ISSFortaleza" ? std::string("Ginfes") : FxProvedor);
    FxMunicipio = ler("Nome");
    FxUF = ler("UF");
    FxNomeURL_H = ler("NomeURL_H");
    FxNomeURL_P = ler("NomeURL_P");
    FxLinkURL_H = ler("LinkURL_H");
    FxLinkURL_P = ler("LinkURL_P");
    FBanco_P = ler("Banco_P");
    FBanco_H = ler("Banco_H", "PNQZL_LCCBSZGIMYZN");
    ConfigXML.VersaoDados = ler("VersaoDados");
    ConfigXML.VersaoAtrib = ler("VersaoAtrib");
  }
  // Only a text that named a provider goes into a file name.
  if (FProvedor == proNenhum) throw foundation::EOrvoException("Código do Municipio [" + codigo + "] não Encontrado.");

  // The provider file, by the same rule (its name matched without regard to case: the lists are
  // kept on hosts whose file names ignore case).
  const auto arquivo = LocalizarArquivoParametroNFSe(PathIniProvedor, foundation::PastaDoPrograma(),
                                                     FxProvedor + ".ini", true, procurado);
  if (!arquivo) throw foundation::EOrvoException("Arquivo de Parâmetro não encontrado: " + procurado);
  const std::unique_ptr<rtl::TMemIniFile> arquivo_ini = AbrirArquivoParametroNFSe(*arquivo);
  const rtl::TMemIniFile& ini = *arquivo_ini;
  auto texto = [&](const char* secao, const std::string& chave, const char* padrao = "") {
    return ini.ReadString(secao, chave, padrao);
  };
  auto flag = [&](const char* secao, const char* chave, bool padrao = false) {
    return ini.ReadBool(secao, chave, padrao);
  };

  ConfigGeral.VersaoSoap = rtl::Trim(texto("Geral", "VersaoSoap"));
  ConfigGeral.Prefixo2 = rtl::Trim(texto("Geral", "Prefixo2"));
  ConfigGeral.Prefixo3 = rtl::Trim(texto("Geral", "Prefixo3"));
  ConfigGeral.Prefixo4 = rtl::Trim(texto("Geral", "Prefixo4"));
  ConfigGeral.Identificador = rtl::Trim(texto("Geral", "Identificador"));
  ConfigGeral.QuebradeLinha = rtl::Trim(texto("Geral", "QuebradeLinha"));
  if (ConfigGeral.QuebradeLinha == "ENTER") ConfigGeral.QuebradeLinha = "\r\n";
  ConfigGeral.UseCertificateHTTP = flag("Geral", "UseCertificado");

  for (const MunicipioChaveFlag& f : {MunicipioChaveFlag{"QuebradeLinhaRetorno", &ConfigRemover.QuebradeLinhaRetorno},
                                      MunicipioChaveFlag{"EComercial", &ConfigRemover.EComercial},
                                      MunicipioChaveFlag{"Tabulacao", &ConfigRemover.Tabulacao},
                                      MunicipioChaveFlag{"TagQuebradeLinhaUnica", &ConfigRemover.TagQuebradeLinhaUnica},
                                      MunicipioChaveFlag{"TagTransform", &ConfigRemover.TagTransform}})
    *f.destino = flag("Remover", f.chave);

  // Namespaces: a municipality's own, when it has one, for each environment apart.
  std::string ns = texto("NameSpace", "Producao" + sufixo);
  if (ns.empty()) ns = texto("NameSpace", "Producao");
  ConfigNameSpace.Producao = MunicipioTrocarNomeURL(ns, "%NomeURL_P%", FxNomeURL_P);
  ns = texto("NameSpace", "Homologacao" + sufixo);
  if (ns.empty()) ns = texto("NameSpace", "Homologacao");
  ConfigNameSpace.Homologacao = MunicipioTrocarNomeURL(ns, "%NomeURL_H%", FxNomeURL_H);

  TConfigAssinar& a = ConfigAssinar;
  for (const MunicipioChaveFlag& f :
       {MunicipioChaveFlag{"RPS", &a.RPS}, MunicipioChaveFlag{"Lote", &a.Lote}, MunicipioChaveFlag{"URI", &a.URI},
        MunicipioChaveFlag{"ConsSit", &a.ConsSit}, MunicipioChaveFlag{"ConsLote", &a.ConsLote},
        MunicipioChaveFlag{"ConsNFSeRps", &a.ConsNFSeRps}, MunicipioChaveFlag{"ConsNFSe", &a.ConsNFSe},
        MunicipioChaveFlag{"Cancelar", &a.Cancelar}, MunicipioChaveFlag{"RpsGerar", &a.RpsGerar},
        MunicipioChaveFlag{"LoteGerar", &a.LoteGerar}, MunicipioChaveFlag{"SubstituirRps", &a.SubstituirRps},
        MunicipioChaveFlag{"Substituir", &a.Substituir}, MunicipioChaveFlag{"AbrirSessao", &a.AbrirSessao},
        MunicipioChaveFlag{"FecharSessao", &a.FecharSessao}, MunicipioChaveFlag{"ConsURL", &a.ConsURL}})
    *f.destino = flag("Assinar", f.chave);

  // The XML: the city list's versions win over the provider's.
  ConfigXML.Layout = texto("XML", "Layout", "ABRASF");
  if (ConfigXML.VersaoDados.empty()) ConfigXML.VersaoDados = texto("XML", "VersaoDados");
  if (ConfigXML.VersaoAtrib.empty()) ConfigXML.VersaoAtrib = texto("XML", "VersaoAtrib");
  ConfigXML.VersaoXML = texto("XML", "VersaoXML");
  ConfigXML.NameSpace = texto("XML", "NameSpace" + sufixo);
  if (ConfigXML.NameSpace.empty()) ConfigXML.NameSpace = rtl::Trim(texto("XML", "NameSpace"));
  ConfigXML.CabecalhoStr = flag("XML", "Cabecalho");
  ConfigXML.DadosStr = flag("XML", "Dados");
  if (ConfigXML.Layout == "ABRASF") ConfigXML.Layout = ConfigXML.VersaoXML == "1.00" ? "ABRASFv1" : "ABRASFv2";

  // Schemas: a municipality's own header schema switches every schema name to its own keys.
  TConfigSchemas& s = ConfigSchemas;
  s.Validar = flag("Schemas", "Validar", true);
  s.DefTipos = texto("Schemas", "DefTipos");
  const std::string sufixo_schemas = texto("Schemas", "Cabecalho" + sufixo).empty() ? std::string() : sufixo;
  for (const MunicipioChaveTexto& t :
       {MunicipioChaveTexto{"Cabecalho", &s.Cabecalho}, MunicipioChaveTexto{"ServicoTeste", &s.ServicoTeste},
        MunicipioChaveTexto{"ServicoEnviar", &s.ServicoEnviar}, MunicipioChaveTexto{"ServicoConSit", &s.ServicoConSit},
        MunicipioChaveTexto{"ServicoConLot", &s.ServicoConLot}, MunicipioChaveTexto{"ServicoConRps", &s.ServicoConRps},
        MunicipioChaveTexto{"ServicoConNfse", &s.ServicoConNfse},
        MunicipioChaveTexto{"ServicoCancelar", &s.ServicoCancelar},
        MunicipioChaveTexto{"ServicoGerar", &s.ServicoGerar},
        MunicipioChaveTexto{"ServicoEnviarSincrono", &s.ServicoEnviarSincrono},
        MunicipioChaveTexto{"ServicoSubstituir", &s.ServicoSubstituir},
        MunicipioChaveTexto{"ServicoAbrirSessao", &s.ServicoAbrirSessao},
        MunicipioChaveTexto{"ServicoFecharSessao", &s.ServicoFecharSessao},
        MunicipioChaveTexto{"ServicoConsURL", &s.ServicoConURL}})
    *t.destino = texto("Schemas", t.chave + sufixo_schemas);

  // SOAP actions: a municipality's own reception action switches the twelve service actions to
  // its own keys; the test action then comes from its own key when it has one, else stays.
  TConfigSoapAction& acao = ConfigSoapAction;
  const bool acoes_proprias = !texto("SoapAction", "Recepcionar" + sufixo).empty();
  const std::string sufixo_acoes = acoes_proprias ? sufixo : std::string();
  if (!acoes_proprias) {
    acao.Teste = texto("SoapAction", "Teste", "*");
  } else if (const std::string* teste = ini.FindValue("SoapAction", "Teste" + sufixo)) {
    acao.Teste = *teste;
  }
  for (const MunicipioChaveTexto& t :
       {MunicipioChaveTexto{"Recepcionar", &acao.Recepcionar}, MunicipioChaveTexto{"ConsSit", &acao.ConsSit},
        MunicipioChaveTexto{"ConsLote", &acao.ConsLote}, MunicipioChaveTexto{"ConsNFSeRps", &acao.ConsNFSeRps},
        MunicipioChaveTexto{"ConsNFSe", &acao.ConsNFSe}, MunicipioChaveTexto{"Cancelar", &acao.Cancelar},
        MunicipioChaveTexto{"Gerar", &acao.Gerar}, MunicipioChaveTexto{"RecSincrono", &acao.RecSincrono},
        MunicipioChaveTexto{"Substituir", &acao.Substituir}, MunicipioChaveTexto{"AbrirSessao", &acao.AbrirSessao},
        MunicipioChaveTexto{"FecharSessao", &acao.FecharSessao}, MunicipioChaveTexto{"ConsURL", &acao.ConsURL}})
    *t.destino = texto("SoapAction", t.chave + sufixo_acoes, "*");

  // Addresses: every service not written takes the reception address; a municipality's own
  // reception address switches all of them to its own keys.
  // An address built on the municipality's own (the service's name after it) is none when the
  // city list gives the municipality none: the service's name alone would be sent as an address.
  auto ler_enderecos = [&](const char* secao, std::string TConfigURL::*recepcao,
                           std::string TConfigURL::*MunicipioEndereco::*campo, const char* marcador,
                           const std::string& nome_url) {
    const auto endereco = [&](const std::string& valor) {
      return nome_url.empty() && valor.find(marcador) != std::string::npos
                 ? std::string()
                 : MunicipioTrocarNomeURL(valor, marcador, nome_url);
    };
    const std::string suf = texto(secao, "RecepcaoLoteRPS" + sufixo).empty() ? std::string() : sufixo;
    ConfigURL.*recepcao = endereco(texto(secao, "RecepcaoLoteRPS" + suf));
    for (const MunicipioEndereco& e : kMunicipioEnderecos) {
      const std::string* valor = ini.FindValue(secao, e.chave + suf);
      ConfigURL.*(e.*campo) = valor != nullptr ? endereco(*valor) : ConfigURL.*recepcao;
    }
  };
  ler_enderecos("URL_H", &TConfigURL::HomRecepcaoLoteRPS, &MunicipioEndereco::hom, "%NomeURL_H%", FxNomeURL_H);
  ler_enderecos("URL_P", &TConfigURL::ProRecepcaoLoteRPS, &MunicipioEndereco::pro, "%NomeURL_P%", FxNomeURL_P);

  // The message header and the envelope of each service; the test envelope only for the two
  // providers that have one, the others keep what they had.
  ConfigEnvelope.CabecalhoMsg = MunicipioLerModelo(ini, "CabecalhoMsg");
  for (const MunicipioElementosPadrao& d : kMunicipioServicos) {
    TParamEnvelope& p = ConfigEnvelope.*d.envelope;
    if (d.envelope == &TConfigEnvelope::Teste && FProvedor != proSP && FProvedor != proNotaBlu) continue;
    p.Envelope = MunicipioLerModelo(ini, d.secao);
    p.IncluiEncodingCab = flag(d.secao, "IncluiEncodingCab");
    p.IncluiEncodingDados = flag(d.secao, "IncluiEncodingDados");
    p.CabecalhoStr = flag(d.secao, "CabecalhoStr", ConfigXML.CabecalhoStr);
    p.DadosStr = flag(d.secao, "DadosStr", ConfigXML.DadosStr);
    p.TagGrupo = texto(d.secao, "TagGrupo", d.TagGrupo);
    p.TagElemento = texto(d.secao, "TagElemento", d.TagElemento);
    p.DocElemento = texto(d.secao, "DocElemento", d.DocElemento);
    p.InfElemento = texto(d.secao, "InfElemento", d.InfElemento);
  }

  ConfigGeral.RetornoNFSe = MunicipioLerModelo(ini, "RetornoNFSe");

  // The viewing links: seven asterisks send the reader to the municipality's own key.
  std::string link = texto("LinkNFSe", "Producao");
  if (link == "*******") link = texto("LinkNFSe", "Producao" + sufixo);
  ConfigGeral.ProLinkNFSe = MunicipioTrocarNomeURL(link, "%NomeURL_P%", FxNomeURL_P);
  link = texto("LinkNFSe", "Homologacao");
  if (link == "*******") link = texto("LinkNFSe", "Homologacao" + sufixo);
  ConfigGeral.HomLinkNFSe = MunicipioTrocarNomeURL(link, "%NomeURL_H%", FxNomeURL_H);

  ConfigGeral.DadosSenha = MunicipioLerModelo(ini, "DadosSenha");

  TConfigGrupoMsgRet& g = ConfigGrupoMsgRet;
  for (const MunicipioChaveTexto& t :
       {MunicipioChaveTexto{"GrupoMsg", &g.GrupoMsg}, MunicipioChaveTexto{"Recepcionar", &g.Recepcionar},
        MunicipioChaveTexto{"ConsSit", &g.ConsSit}, MunicipioChaveTexto{"ConsLote", &g.ConsLote},
        MunicipioChaveTexto{"ConsNFSeRPS", &g.ConsNFSeRps}, MunicipioChaveTexto{"ConsNFSe", &g.ConsNFSe},
        MunicipioChaveTexto{"Cancelar", &g.Cancelar}, MunicipioChaveTexto{"Gerar", &g.Gerar},
        MunicipioChaveTexto{"RecSincrono", &g.RecSincrono}, MunicipioChaveTexto{"Substituir", &g.Substituir},
        MunicipioChaveTexto{"AbrirSessao", &g.AbrirSessao}, MunicipioChaveTexto{"FecharSessao", &g.FecharSessao},
        MunicipioChaveTexto{"ConsURL", &g.ConsURL}})
    *t.destino = texto("GrupoMsgRet", t.chave);

  // The test environment's access data some layouts carry in their RPS.
  TConfigAcessoHomologacao& acesso = ConfigAcessoHomologacao;
  for (const MunicipioChaveTexto& t :
       {MunicipioChaveTexto{"Usuario", &acesso.Usuario}, MunicipioChaveTexto{"UsuarioSimples", &acesso.UsuarioSimples},
        MunicipioChaveTexto{"Senha", &acesso.Senha}, MunicipioChaveTexto{"CNPJ", &acesso.CNPJ},
        MunicipioChaveTexto{"CNPJSimples", &acesso.CNPJSimples}})
    *t.destino = texto("AcessoHomologacao", t.chave);
}

}  // namespace orvo::nfse_legacy
