// nfse/nfse_danfse_class.cpp
#include "nfse/nfse_danfse_class.h"

#include "foundation/util_strings.h"
#include "nfse/model/nfse_classes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse {

TPrestadorConfig::TPrestadorConfig(foundation::TOrvoComponent* AOwner) : foundation::TOrvoComponent(AOwner) {
  Name = "Prestador";
}

TTomadorConfig::TTomadorConfig(foundation::TOrvoComponent* AOwner) : foundation::TOrvoComponent(AOwner) {
  Name = "Tomador";
}

TOrvoNFSeXDANFSeClass::TOrvoNFSeXDANFSeClass(foundation::TOrvoComponent* AOwner)
    : dfe::TOrvoDFeReport(AOwner),
      FPrestador(std::make_unique<TPrestadorConfig>(this)),
      FTomador(std::make_unique<TTomadorConfig>(this)) {}

TOrvoNFSeXDANFSeClass::~TOrvoNFSeXDANFSeClass() {
  // The NFS-e component must not keep pointing at a printer that is gone.
  if (FOrvoNFSe && FOrvoNFSe->DANFSE() == this) FOrvoNFSe->SetDANFSE(nullptr);
  AvisarRemocao();
}

void TOrvoNFSeXDANFSeClass::SetOrvoNFSe(foundation::TOrvoComponent* AValue) {
  if (AValue == FOrvoNFSe) return;
  auto* novo = dynamic_cast<TOrvoNFSeX*>(AValue);
  if (AValue && !novo) throw EOrvoNFSeException("OrvoDANFSeX.OrvoNFSe deve ser do tipo TOrvoNFSeX");
  TOrvoNFSeX* antigo = FOrvoNFSe;
  if (antigo) RemoveFreeNotification(antigo);
  FOrvoNFSe = novo;
  // Only this printer's own link is undone: another printer linked there stays linked.
  if (antigo && antigo->DANFSE() == this) antigo->SetDANFSE(nullptr);
  if (novo) {
    FreeNotification(novo);
    novo->SetDANFSE(this);
  }
}

void TOrvoNFSeXDANFSeClass::Notification(const foundation::TOrvoComponent* AComponent) {
  dfe::TOrvoDFeReport::Notification(AComponent);
  if (FOrvoNFSe && AComponent == FOrvoNFSe) FOrvoNFSe = nullptr;
}

namespace {

// The note's value, or the configured one where the note has none.
const std::string& OuConfigurado(const std::string& daNota, const std::string& configurado) {
  return daNota.empty() ? configurado : daNota;
}

}  // namespace

void TOrvoNFSeXDANFSeClass::SetDadosPrestador(const TNFSe* NFSe) {
  if (!NFSe && FOrvoNFSe && FOrvoNFSe->NotasFiscais().Count() > 0) NFSe = &FOrvoNFSe->NotasFiscais().Items(0)->NFSe();
  static const TNFSe kSemNota;
  const TDadosPrestador& p = (NFSe ? *NFSe : kSemNota).Prestador;
  static const TEmitenteConfNFSe kSemEmitente;
  const TEmitenteConfNFSe& e = FOrvoNFSe ? FOrvoNFSe->Configuracoes().Geral().Emitente : kSemEmitente;
  const TDadosEmitente& d = e.DadosEmitente;
  TPrestadorConfig& c = *FPrestador;
  c.RazaoSocial = OuConfigurado(p.RazaoSocial, e.RazSocial);
  c.CNPJ = OuConfigurado(p.IdentificacaoPrestador.CpfCnpj, e.CNPJ);
  c.InscricaoMunicipal = OuConfigurado(p.IdentificacaoPrestador.InscricaoMunicipal, e.InscMun);
  c.InscricaoEstadual = OuConfigurado(p.IdentificacaoPrestador.InscricaoEstadual, d.InscricaoEstadual);
  c.NomeFantasia = OuConfigurado(p.NomeFantasia, d.NomeFantasia);
  c.Endereco = OuConfigurado(p.Endereco.Endereco, d.Endereco);
  c.Numero = OuConfigurado(p.Endereco.Numero, d.Numero);
  c.Complemento = OuConfigurado(p.Endereco.Complemento, d.Complemento);
  c.Bairro = OuConfigurado(p.Endereco.Bairro, d.Bairro);
  c.CEP = OuConfigurado(p.Endereco.CEP, d.CEP);
  c.UF = OuConfigurado(p.Endereco.UF, d.UF);
  c.Municipio = OuConfigurado(p.Endereco.xMunicipio, d.Municipio);
  c.CodigoMunicipio = OuConfigurado(p.Endereco.CodigoMunicipio, d.CodigoMunicipio);
  c.Fone = OuConfigurado(p.Contato.Telefone, d.Telefone);
  c.EMail = OuConfigurado(p.Contato.Email, d.Email);
}

void TOrvoNFSeXDANFSeClass::SetDadosTomador(const TNFSe& NFSe) {
  const TDadosTomador& t = NFSe.Tomador;
  TTomadorConfig& c = *FTomador;
  auto substituir = [](std::string& valor, const std::string& daNota) {
    if (!daNota.empty()) valor = daNota;
  };
  substituir(c.InscricaoEstadual, t.IdentificacaoTomador.InscricaoEstadual);
  substituir(c.InscricaoMunicipal, t.IdentificacaoTomador.InscricaoMunicipal);
  substituir(c.Endereco, t.Endereco.Endereco);
  substituir(c.Complemento, t.Endereco.Complemento);
  substituir(c.Fone, t.Contato.Telefone);
  substituir(c.Email, t.Contato.Email);
}

void TOrvoNFSeXDANFSeClass::SetDadosTomador(int Index) {
  if (!FOrvoNFSe) throw EOrvoNFSeException("Componente OrvoNFSe não associado ao DANFSe.");
  SetDadosTomador(FOrvoNFSe->NotasFiscais().Items(Index)->NFSe());
}

void TOrvoNFSeXDANFSeClass::PrepararTomador(const TNFSe& NFSe) {
  if (FImpressaoEmCurso) static_cast<TValoresTomador&>(*FTomador) = FTomadorDoUsuario;
  SetDadosTomador(NFSe);
}

TOrvoNFSeXDANFSeClass::TImpressaoEmCurso::TImpressaoEmCurso(TOrvoNFSeXDANFSeClass& ADANFSe)
    : FDANFSe(ADANFSe), FAnterior(ADANFSe.FTomadorDoUsuario), FEmCursoAntes(ADANFSe.FImpressaoEmCurso) {
  if (!FEmCursoAntes) FDANFSe.FTomadorDoUsuario = *FDANFSe.FTomador;
  FDANFSe.FImpressaoEmCurso = true;
}

TOrvoNFSeXDANFSeClass::TImpressaoEmCurso::~TImpressaoEmCurso() {
  if (!FEmCursoAntes) static_cast<TValoresTomador&>(*FDANFSe.FTomador) = FDANFSe.FTomadorDoUsuario;
  FDANFSe.FTomadorDoUsuario = FAnterior;
  FDANFSe.FImpressaoEmCurso = FEmCursoAntes;
}

std::string TOrvoNFSeXDANFSeClass::MontarPastaPDF(const std::string& APasta) {
  if (!FOrvoNFSe || FOrvoNFSe->NotasFiscais().Count() == 0) return APasta;
  const TNFSe& nota = FOrvoNFSe->NotasFiscais().Items(0)->NFSe();
  TArquivosConfNFSe& arquivos = FOrvoNFSe->Configuracoes().Arquivos();
  const rtl::TDateTime data = arquivos.EmissaoPathNFSe ? nota.DataEmissao : rtl::Now();
  const std::string literal = arquivos.AdicionarLiteral ? FOrvoNFSe->GetNomeModeloDFe() : std::string();
  const TIdentificacao& id = nota.Prestador.IdentificacaoPrestador;
  return arquivos.GetPath(APasta, literal, foundation::FiltrarDigitos(id.CpfCnpj),
                          foundation::FiltrarDigitos(id.InscricaoEstadual), data);
}

void TOrvoNFSeXDANFSeClass::VisualizarDANFSe(const TNFSe*) { throw foundation::EOrvoException("VisualizarDANFSe"); }

void TOrvoNFSeXDANFSeClass::ImprimirDANFSe(const TNFSe*) { throw foundation::EOrvoException("ImprimirDANFSe"); }

void TOrvoNFSeXDANFSeClass::ImprimirDANFSePDF(const TNFSe*) { throw foundation::EOrvoException("ImprimirDANFSePDF"); }

void TOrvoNFSeXDANFSeClass::ImprimirDANFSePDF(std::string&, const TNFSe*) {
  throw foundation::EOrvoException("ImprimirDANFSePDF");
}

}  // namespace orvo::nfse
