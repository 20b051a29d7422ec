// nfse/config/nfse_configuracoes.cpp — the NFS-e configuration sections and the resolution of a
// municipality through the municipality table.
#include "nfse/config/nfse_configuracoes.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "dfe/dfe.h"
#include "foundation/util_bytes.h"
#include "foundation/util_filesio.h"
#include "nfse/nfse_funcoes.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

namespace {

constexpr const char* kSecaoNFSe = "NFSe";
template <class E>
void LerOrdinal(const rtl::TMemIniFile& ini, const std::string& secao, const char* chave, int quantos, E& valor) {
  // A number outside the enumeration (a hand-edited file) is refused naming the key.
  valor = static_cast<E>(dfe::LerOrdinalDaConfiguracao(ini, secao, chave, quantos, static_cast<int32_t>(valor)));
}

std::mutex& TravaDasTabelas() {
  static std::mutex trava;
  return trava;
}

// Every parsed table still in use somewhere, and the last one parsed even when unused.
std::shared_ptr<const TTabelaMunicipiosNFSe> TabelaDasLinhasSobTrava(const rtl::TStringList& ALinhas) {
  static std::vector<std::weak_ptr<const TTabelaMunicipiosNFSe>> tabelas;
  static std::shared_ptr<const TTabelaMunicipiosNFSe> ultima;
  std::erase_if(tabelas, [](const auto& t) { return t.expired(); });
  for (const auto& fraca : tabelas) {
    auto tabela = fraca.lock();
    if (tabela && std::equal(ALinhas.begin(), ALinhas.end(), tabela->Linhas.begin(), tabela->Linhas.end()))
      return tabela;
  }
  auto nova = std::make_shared<TTabelaMunicipiosNFSe>();
  nova->Linhas.Assign(ALinhas);
  nova->Ini.SetStrings(nova->Linhas);
  tabelas.push_back(nova);
  ultima = nova;
  return nova;
}

}  // namespace

std::shared_ptr<const TTabelaMunicipiosNFSe> TabelaMunicipiosCompartilhada(const rtl::TStringList& ALinhas) {
  const std::lock_guard<std::mutex> guarda(TravaDasTabelas());
  return TabelaDasLinhasSobTrava(ALinhas);
}

void LerTabelaMunicipios(dfe::TWebServicesConf& AWebServices, const std::string& AArquivo) {
  struct TFonte {
    std::string dados;  // a file's bytes as last read
    std::shared_ptr<const TTabelaMunicipiosNFSe> tabela;
  };
  static std::map<std::string, TFonte, std::less<>> fontes;

  std::string dados = AWebServices.LerParamsDoArquivo();
  const bool doArquivo = !dados.empty();
  const std::string arquivo = doArquivo ? rtl::Trim(AArquivo) : std::string();
  const std::lock_guard<std::mutex> guarda(TravaDasTabelas());
  // A file under its name, the built-in table under its resource's name after a NUL, which no
  // file name holds.
  TFonte& fonte = fontes[doArquivo ? arquivo : std::string(1, '\0') + AWebServices.ResourceName];
  if (!fonte.tabela || (doArquivo && fonte.dados != dados)) {
    if (!doArquivo) dados = AWebServices.LerParamsDoRecurso();
    rtl::TStringList linhas;
    rtl::TTextEncoding encontrada;
    linhas.SetText(rtl::DecodeTextFile(dados, encontrada));
    fonte.tabela = TabelaDasLinhasSobTrava(linhas);
    fonte.dados = doArquivo ? std::move(dados) : std::string();
  }
  AWebServices.Params.Assign(fonte.tabela->Linhas);
  AWebServices.ArquivoParams = arquivo;
}

// ---- TGeralConfNFSe --------------------------------------------------------------------------

const rtl::TMemIniFile& TGeralConfNFSe::PIniParams() const {
  static const rtl::TMemIniFile vazia;
  return FTabela ? FTabela->Ini : vazia;
}

TGeralConfNFSe::TGeralConfNFSe(dfe::TConfiguracoes* AConfiguracoes) : dfe::TGeralConf(AConfiguracoes) {}

IComponenteConfNFSe* TGeralConfNFSe::Componente() const {
  return dynamic_cast<IComponenteConfNFSe*>(FConfiguracoes->OwnerDFe());
}

void TGeralConfNFSe::SetCodigoMunicipio(int32_t AValue) {
  FCodigoMunicipio = AValue;
  if (AValue != 0) LerParamsMunicipio();
}

void TGeralConfNFSe::SetVersao(TVersaoNFSe AValue) {
  IComponenteConfNFSe* componente = Componente();
  if (!componente) {
    FVersao = AValue;
    return;
  }
  FVersao = componente->VersaoServida(AValue);
  componente->VersaoAlterada(FVersao);
}

void TGeralConfNFSe::LerParamsMunicipio() {
  IComponenteConfNFSe* componente = Componente();
  if (!componente) return;
  componente->LerCidades();
  dfe::TWebServicesConf& ws = FConfiguracoes->WebServices();
  // A configuration handed to the component loads its own.
  if (ws.Params.Count() == 0) LerTabelaMunicipios(ws, FConfiguracoes->Arquivos().IniServicos());
  if (!FTabela || !std::equal(ws.Params.begin(), ws.Params.end(), FTabela->Linhas.begin(), FTabela->Linhas.end()))
    FTabela = TabelaMunicipiosCompartilhada(ws.Params);
  const rtl::TMemIniFile& tabela = FTabela->Ini;

  const std::string codigo = std::to_string(FCodigoMunicipio);
  FxMunicipio = tabela.ReadString(codigo, "Nome", "");
  FxUF = tabela.ReadString(codigo, "UF", "");
  FxProvedor = tabela.ReadString(codigo, "Provedor", "");
  Provedor = ProvedorPorNome(FxProvedor);

  // The version: the municipality's over its provider's, "***" keeping the one in force.
  const std::string versaoMunicipio = tabela.ReadString(codigo, "Versao", "");
  std::string versao;
  bool manter = versaoMunicipio == "***";
  if (tabela.SectionExists(FxProvedor)) {
    const std::string versaoProvedor = tabela.ReadString(FxProvedor, "Versao", "1.00");
    if (!versaoProvedor.empty() && !versaoMunicipio.empty())
      versao = versaoMunicipio;
    else {
      versao = versaoProvedor;
      manter = false;
    }
  } else {
    versao = versaoMunicipio.empty() ? "1.00" : versaoMunicipio;
  }
  if (!manter) {
    bool ok = false;
    FVersao = StrParaVersaoNFSe(ok, versao);
  }

  // The parameters: the municipality's, then its provider's unless the municipality says "*".
  std::string params = tabela.ReadString(codigo, "Params", "");
  if (params.find('*') == std::string::npos) params += tabela.ReadString(FxProvedor, "Params", "");
  FAPIPropria = params.find("APIPropria:") != std::string::npos && FVersao < TVersaoNFSe::ve102;

  if (LayoutNFSe == TLayoutNFSe::lnfsPadraoNacionalv1 || LayoutNFSe == TLayoutNFSe::lnfsPadraoNacionalv101) {
    FxProvedor = "PadraoNacional";
    Provedor = TnfseProvedor::proPadraoNacional;
    FVersao = LayoutNFSe == TLayoutNFSe::lnfsPadraoNacionalv101 ? TVersaoNFSe::ve101 : TVersaoNFSe::ve100;
  }
  if (!FxMunicipio.empty() && FxProvedor.empty() && LayoutNFSe == TLayoutNFSe::lnfsProvedor)
    throw EOrvoNFSeException("CodIBGE/Município: [" + codigo + "/" + FxMunicipio +
                             "] não está associado a nenhum Provedor.");
  // A municipality of the table whose provider this program does not know is named with its
  // provider and version, never taken for a code the table lacks.
  if (Provedor == TnfseProvedor::proNenhum) {
    if (!FxMunicipio.empty() && !FxProvedor.empty()) throw EOrvoNFSeException(MensagemProvedorIndisponivel());
    throw EOrvoNFSeException("Código do Município [" + codigo + "] não Encontrado.");
  }

  componente->SetProvider();
  if (const std::optional<TLayout> layout = componente->LayoutDoProvedor()) FLayout = *layout;
}

std::string TGeralConfNFSe::MensagemProvedorIndisponivel() const {
  const std::string codigo = std::to_string(FCodigoMunicipio);
  std::string versao = PIniParams().ReadString(codigo, "Versao", "");
  if (versao.empty() || versao == "***") versao = PIniParams().ReadString(FxProvedor, "Versao", "1.00");
  return "Provedor " + FxProvedor + " versão " + versao + " do município [" + codigo + "] " + FxMunicipio + "/" + FxUF +
         " não está disponível neste monitor.";
}

void TGeralConfNFSe::Assign(const dfe::TGeralConf& DeGeralConf) {
  dfe::TGeralConf::Assign(DeGeralConf);
  const auto* de = dynamic_cast<const TGeralConfNFSe*>(&DeGeralConf);
  if (!de) return;
  Emitente.Assign(de->Emitente);
  Provedor = de->Provedor;
  FVersao = de->FVersao;
  CNPJPrefeitura = de->CNPJPrefeitura;
  ConsultaLoteAposEnvio = de->ConsultaLoteAposEnvio;
  ConsultaAposCancelar = de->ConsultaAposCancelar;
  MontarPathSchema = de->MontarPathSchema;
  LayoutNFSe = de->LayoutNFSe;
  Assinaturas = de->Assinaturas;
  FormatoDiscriminacao = de->FormatoDiscriminacao;
  GerarTodasSecoes = de->GerarTodasSecoes;
  Documentar = de->Documentar;
  SetCodigoMunicipio(de->FCodigoMunicipio);
}

void TGeralConfNFSe::GravarIni(rtl::TMemIniFile& AIni) const {
  dfe::TGeralConf::GravarIni(AIni);
  const std::string& s = FConfiguracoes->SessaoIni();
  if (s.empty()) return;
  const std::string chave = FConfiguracoes->ChaveDaSenhaNoIni();
  AIni.WriteInteger(s, "CodigoMunicipio", FCodigoMunicipio);
  AIni.WriteString(s, "CNPJPrefeitura", CNPJPrefeitura);
  AIni.WriteBool(s, "ConsultaLoteAposEnvio", ConsultaLoteAposEnvio);
  AIni.WriteBool(s, "ConsultaAposCancelar", ConsultaAposCancelar);
  AIni.WriteBool(s, "MontarPathSchema", MontarPathSchema);
  AIni.WriteInteger(s, "LayoutNFSe", static_cast<int32_t>(LayoutNFSe));
  AIni.WriteInteger(s, "Assinaturas", static_cast<int32_t>(Assinaturas));
  AIni.WriteInteger(s, "FormatoDiscriminacao", static_cast<int32_t>(FormatoDiscriminacao));
  AIni.WriteBool(s, "APIPropria", FAPIPropria);
  AIni.WriteBool(s, "GerarTodasSecoes", GerarTodasSecoes);
  AIni.WriteBool(s, "Documentar", Documentar);
  AIni.WriteString(s, "Emitente.CNPJ", Emitente.CNPJ);
  AIni.WriteString(s, "Emitente.InscMun", Emitente.InscMun);
  AIni.WriteString(s, "Emitente.CodigoImobiliario", Emitente.CodigoImobiliario);
  AIni.WriteString(s, "Emitente.RazSocial", Emitente.RazSocial);
  AIni.WriteString(s, "Emitente.WSUser", Emitente.WSUser);
  AIni.WriteString(s, "Emitente.WSSenha", foundation::EmbaralharSegredo(Emitente.WSSenha, chave));
  AIni.WriteString(s, "Emitente.WSFraseSecr", foundation::EmbaralharSegredo(Emitente.WSFraseSecr, chave));
  AIni.WriteString(s, "Emitente.WSChaveAcesso", foundation::EmbaralharSegredo(Emitente.WSChaveAcesso, chave));
  AIni.WriteString(s, "Emitente.WSChaveAutoriz", foundation::EmbaralharSegredo(Emitente.WSChaveAutoriz, chave));
  const TDadosEmitente& d = Emitente.DadosEmitente;
  AIni.WriteString(s, "Emitente.Dados.NomeFantasia", d.NomeFantasia);
  AIni.WriteString(s, "Emitente.Dados.InscricaoEstadual", d.InscricaoEstadual);
  AIni.WriteString(s, "Emitente.Dados.Endereco", d.Endereco);
  AIni.WriteString(s, "Emitente.Dados.Numero", d.Numero);
  AIni.WriteString(s, "Emitente.Dados.CEP", d.CEP);
  AIni.WriteString(s, "Emitente.Dados.Bairro", d.Bairro);
  AIni.WriteString(s, "Emitente.Dados.Complemento", d.Complemento);
  AIni.WriteString(s, "Emitente.Dados.Municipio", d.Municipio);
  AIni.WriteString(s, "Emitente.Dados.UF", d.UF);
  AIni.WriteString(s, "Emitente.Dados.CodigoMunicipio", d.CodigoMunicipio);
  AIni.WriteString(s, "Emitente.Dados.Telefone", d.Telefone);
  AIni.WriteString(s, "Emitente.Dados.Email", d.Email);
}

void TGeralConfNFSe::LerIni(const rtl::TMemIniFile& AIni) {
  dfe::TGeralConf::LerIni(AIni);
  const std::string& s = FConfiguracoes->SessaoIni();
  if (s.empty()) return;
  const std::string chave = FConfiguracoes->ChaveDaSenhaNoIni();
  // The municipality first, resolved with the LayoutNFSe in force.
  SetCodigoMunicipio(dfe::LerInteiroDaConfiguracao(AIni, s, "CodigoMunicipio", FCodigoMunicipio));
  CNPJPrefeitura = AIni.ReadString(s, "CNPJPrefeitura", CNPJPrefeitura);
  ConsultaLoteAposEnvio = dfe::LerLogicoDaConfiguracao(AIni, s, "ConsultaLoteAposEnvio", ConsultaLoteAposEnvio);
  ConsultaAposCancelar = dfe::LerLogicoDaConfiguracao(AIni, s, "ConsultaAposCancelar", ConsultaAposCancelar);
  MontarPathSchema = dfe::LerLogicoDaConfiguracao(AIni, s, "MontarPathSchema", MontarPathSchema);
  LerOrdinal(AIni, s, "LayoutNFSe", 3, LayoutNFSe);
  LerOrdinal(AIni, s, "Assinaturas", 3, Assinaturas);
  LerOrdinal(AIni, s, "FormatoDiscriminacao", 4, FormatoDiscriminacao);
  FAPIPropria = dfe::LerLogicoDaConfiguracao(AIni, s, "APIPropria", FAPIPropria);
  GerarTodasSecoes = dfe::LerLogicoDaConfiguracao(AIni, s, "GerarTodasSecoes", GerarTodasSecoes);
  Documentar = dfe::LerLogicoDaConfiguracao(AIni, s, "Documentar", Documentar);
  const auto ler = [&](const char* nome, std::string& campo) { campo = AIni.ReadString(s, nome, campo); };
  const auto lerSegredo = [&](const char* nome, std::string& campo) {
    if (AIni.ValueExists(s, nome)) campo = foundation::DesembaralharSegredo(AIni.ReadString(s, nome, ""), chave);
  };
  ler("Emitente.CNPJ", Emitente.CNPJ);
  ler("Emitente.InscMun", Emitente.InscMun);
  ler("Emitente.CodigoImobiliario", Emitente.CodigoImobiliario);
  ler("Emitente.RazSocial", Emitente.RazSocial);
  ler("Emitente.WSUser", Emitente.WSUser);
  lerSegredo("Emitente.WSSenha", Emitente.WSSenha);
  lerSegredo("Emitente.WSFraseSecr", Emitente.WSFraseSecr);
  lerSegredo("Emitente.WSChaveAcesso", Emitente.WSChaveAcesso);
  lerSegredo("Emitente.WSChaveAutoriz", Emitente.WSChaveAutoriz);
  TDadosEmitente& d = Emitente.DadosEmitente;
  ler("Emitente.Dados.NomeFantasia", d.NomeFantasia);
  ler("Emitente.Dados.InscricaoEstadual", d.InscricaoEstadual);
  ler("Emitente.Dados.Endereco", d.Endereco);
  ler("Emitente.Dados.Numero", d.Numero);
  ler("Emitente.Dados.CEP", d.CEP);
  ler("Emitente.Dados.Bairro", d.Bairro);
  ler("Emitente.Dados.Complemento", d.Complemento);
  ler("Emitente.Dados.Municipio", d.Municipio);
  ler("Emitente.Dados.UF", d.UF);
  ler("Emitente.Dados.CodigoMunicipio", d.CodigoMunicipio);
  ler("Emitente.Dados.Telefone", d.Telefone);
  ler("Emitente.Dados.Email", d.Email);
}

// ---- TArquivosConfNFSe -----------------------------------------------------------------------

TArquivosConfNFSe::TArquivosConfNFSe(dfe::TConfiguracoes* AConfiguracoes) : dfe::TArquivosConf(AConfiguracoes) {}

void TArquivosConfNFSe::SetTabServicosExt(bool AValue) {
  FTabServicosExt = AValue;
  if (auto* componente = dynamic_cast<IComponenteConfNFSe*>(FConfiguracoes->OwnerDFe()))
    componente->TabServicosExtAlterada(AValue);
}

std::string TArquivosConfNFSe::IniTabServicos() const {
  if (FIniTabServicos.empty()) FIniTabServicos = foundation::PastaComBarra(foundation::PastaDoPrograma()) + "TabServicos.ini";
  return FIniTabServicos;
}

void TArquivosConfNFSe::Assign(const dfe::TArquivosConf& DeArquivosConf) {
  dfe::TArquivosConf::Assign(DeArquivosConf);
  const auto* de = dynamic_cast<const TArquivosConfNFSe*>(&DeArquivosConf);
  if (!de) return;
  EmissaoPathNFSe = de->EmissaoPathNFSe;
  PathGer = de->PathGer;
  PathRPS = de->PathRPS;
  PathNFSe = de->PathNFSe;
  PathCan = de->PathCan;
  NomeLongoNFSe = de->NomeLongoNFSe;
  SetTabServicosExt(de->FTabServicosExt);
  FIniTabServicos = de->FIniTabServicos;
}

void TArquivosConfNFSe::GravarIni(rtl::TMemIniFile& AIni) const {
  dfe::TArquivosConf::GravarIni(AIni);
  const std::string& s = FConfiguracoes->SessaoIni();
  if (s.empty()) return;
  AIni.WriteBool(s, "EmissaoPathNFSe", EmissaoPathNFSe);
  AIni.WriteBool(s, "NomeLongoNFSe", NomeLongoNFSe);
  AIni.WriteBool(s, "TabServicosExt", FTabServicosExt);
  AIni.WriteString(s, "PathGer", PathGer);
  AIni.WriteString(s, "PathRps", PathRPS);
  AIni.WriteString(s, "PathNFSe", PathNFSe);
  AIni.WriteString(s, "PathCan", PathCan);
}

void TArquivosConfNFSe::LerIni(const rtl::TMemIniFile& AIni) {
  dfe::TArquivosConf::LerIni(AIni);
  const std::string& s = FConfiguracoes->SessaoIni();
  if (s.empty()) return;
  EmissaoPathNFSe = dfe::LerLogicoDaConfiguracao(AIni, s, "EmissaoPathNFSe", EmissaoPathNFSe);
  NomeLongoNFSe = dfe::LerLogicoDaConfiguracao(AIni, s, "NomeLongoNFSe", NomeLongoNFSe);
  SetTabServicosExt(dfe::LerLogicoDaConfiguracao(AIni, s, "TabServicosExt", FTabServicosExt));
  PathGer = AIni.ReadString(s, "PathGer", PathGer);
  PathRPS = AIni.ReadString(s, "PathRps", PathRPS);
  PathNFSe = AIni.ReadString(s, "PathNFSe", PathNFSe);
  PathCan = AIni.ReadString(s, "PathCan", PathCan);
}

std::string TArquivosConfNFSe::GetPathGer(rtl::TDateTime Data, const std::string& CNPJ, const std::string& IE) {
  return GetPath(PathGer, "NFSe", CNPJ, IE, Data);
}

std::string TArquivosConfNFSe::SubpastaDaGeral(const std::string& pasta, const std::string& literal,
                                               rtl::TDateTime Data, const std::string& CNPJ, const std::string& IE) {
  if (!pasta.empty()) return GetPath(pasta, literal, CNPJ, IE, Data);
  std::string dir = foundation::PastaComBarra(GetPath(PathGer, "NFSe", CNPJ, IE, Data)) + literal;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir;
}

std::string TArquivosConfNFSe::GetPathRPS(rtl::TDateTime Data, const std::string& CNPJ, const std::string& IE) {
  return SubpastaDaGeral(PathRPS, "Recibos", Data, CNPJ, IE);
}

std::string TArquivosConfNFSe::GetPathNFSe(rtl::TDateTime Data, const std::string& CNPJ, const std::string& IE) {
  return SubpastaDaGeral(PathNFSe, "Notas", Data, CNPJ, IE);
}

std::string TArquivosConfNFSe::GetPathCan(rtl::TDateTime Data, const std::string& CNPJ, const std::string& IE) {
  return SubpastaDaGeral(PathCan, "Can", Data, CNPJ, IE);
}

std::string TArquivosConfNFSe::GetPathEvento(rtl::TDateTime Data, const std::string& CNPJ, const std::string& IE) {
  return SubpastaDaGeral(PathNFSe, "Eventos", Data, CNPJ, IE);
}

// ---- TConfiguracoesNFSe ------------------------------------------------------------------------

TConfiguracoesNFSe::TConfiguracoesNFSe(foundation::TOrvoComponent* AOwner)
    : dfe::TConfiguracoes(AOwner, kSecaoNFSe) {
  WebServices().ResourceName = "OrvoNFSeXServicos";
}

TGeralConfNFSe& TConfiguracoesNFSe::Geral() const {
  return static_cast<TGeralConfNFSe&>(dfe::TConfiguracoes::Geral());
}

TArquivosConfNFSe& TConfiguracoesNFSe::Arquivos() const {
  return static_cast<TArquivosConfNFSe&>(dfe::TConfiguracoes::Arquivos());
}

void TConfiguracoesNFSe::Assign(const dfe::TConfiguracoes& De) {
  Arquivos().Assign(De.Arquivos());
  Geral().Assign(De.Geral());
  WebServices().Assign(De.WebServices());
  Certificados().Assign(De.Certificados());
}

std::unique_ptr<dfe::TGeralConf> TConfiguracoesNFSe::CriarGeralConf() {
  return std::make_unique<TGeralConfNFSe>(this);
}

std::unique_ptr<dfe::TArquivosConf> TConfiguracoesNFSe::CriarArquivosConf() {
  return std::make_unique<TArquivosConfNFSe>(this);
}

}  // namespace orvo::nfse
